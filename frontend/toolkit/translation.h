#pragma once
// The front end's texts in the user's language, from the one catalogue translations/orvane_en.ts. Every
// text is written in Japanese, the language the forms are laid out in, and marked where it is written:
// Ui::Ja("…") for a caption a control keeps, Ui::tr("…") for a text made once (a message, a read-out).
// lupdate collects both.
//
// A window keeps the captions of its controls with their Japanese (SetCaption and its kin); on
// QEvent::LanguageChange its changeEvent calls RetranslateCaptions(window), then sets again the texts it
// made itself. ApplyLanguage installs the translation, which sends that event to every window.
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <vector>

#include "language.h"

class QComboBox;
class QObject;
class QWidget;

namespace orvane {

class Ui {
  Q_DECLARE_TR_FUNCTIONS(orvane::Ui)

 public:
  // Marks a caption for translation and gives it back untranslated, for the window to keep.
  static constexpr const char* Ja(const char* japanese) { return japanese; }
};

namespace toolkit {

// Shows a caption in the current language and keeps its Japanese in the window the control lies in:
// the text of a label or button, the title of a frame or menu, the text of a menu entry. The control
// must already lie in its window (created with its parent).
void SetCaption(QObject* control, const QString& japanese);
void SetWindowTitle(QWidget* window, const QString& japanese);
void SetToolTip(QWidget* control, const QString& japanese);
void SetItems(QComboBox* box, const QStringList& japanese);
// One sentence over several labels laid out one under the other: its translation's lines ('\n'
// between them) go to the labels in order, so each language breaks its own sentence.
void SetCaptionLines(const std::vector<QObject*>& labels, const QString& japanese);
// The control shows something else from now on (a value): its caption is no longer set again.
void ForgetCaption(QObject* control);

// Sets every caption kept in `window` in the current language. Called by the window's changeEvent
// on QEvent::LanguageChange.
void RetranslateCaptions(QWidget* window);

// A caption kept in a window: the control and its Japanese (a label's line of a sentence).
struct KeptCaption {
  QObject* control;
  QString japanese;
};
std::vector<KeptCaption> KeptCaptions(QWidget* window);

// Loads the front end's translation and Qt's own for `language`, replacing those loaded before.
void InstallTranslations(Language language);

// Installs the translations and exports the choice for the engine. Every open window has
// retranslated itself when it returns.
void ApplyLanguage(Language language);

// The language the front end starts in: the user's last choice, else the locale's.
Language StartLanguage();
// Remembers the user's choice for the next start.
void RememberLanguage(Language language);

}  // namespace toolkit
}  // namespace orvane
