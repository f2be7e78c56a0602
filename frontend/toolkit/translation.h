#pragma once
// The front end's texts in the user's language. Every text is written in Japanese, the language the
// forms are laid out in, and marked where it is written: Ui::Ja("…") for a caption a control keeps
// (the control remembers it, so a change of language re-sets it at once), Ui::tr("…") for a text
// shown once (a message). lupdate collects both into translations/orvane_en.ts.
#include <QCoreApplication>
#include <QString>

#include "language.h"

class QAction;
class QComboBox;
class QMenu;
class QObject;
class QWidget;

namespace orvane {

class Ui {
  Q_DECLARE_TR_FUNCTIONS(orvane::Ui)

 public:
  // Marks a caption for translation and gives it back untranslated, for the controls to keep.
  static constexpr const char* Ja(const char* japanese) { return japanese; }
};

namespace toolkit {

// Sets a caption in the current language and keeps its Japanese text: the text of a label or button,
// the title of a frame or menu, the text of a menu entry.
void SetCaption(QObject* control, const QString& japanese);
void SetWindowTitle(QWidget* window, const QString& japanese);
void SetToolTip(QWidget* control, const QString& japanese);
void SetItems(QComboBox* box, const QStringList& japanese);

// Loads the front end's translation and Qt's own for `language` (replacing those loaded before),
// exports the choice for the engine, and re-sets every kept caption of every window that still
// shows the caption it was given (a read-out that shows a value since is left alone).
void ApplyLanguage(Language language);

// The language the front end starts in: the user's last choice, else the locale's.
Language StartLanguage();
// Remembers the user's choice for the next start.
void RememberLanguage(Language language);

}  // namespace toolkit
}  // namespace orvane
