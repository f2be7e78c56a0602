#pragma once
// A form: a top-level window with a fixed client size in twips, a title, the program's icon,
// a frame style and a font that its controls inherit.
//
// The controls live on the client area, Client(). A form may carry a menu bar above it: the window
// grows by the bar's height and the client area, with every control at its place in twips, moves
// down by it unchanged. Likewise a status bar below the client area grows the window by its height.
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QWidget>

#include "twips.h"

namespace orvane::toolkit {

enum class FrameStyle {
  FixedDialog,  // fixed-size dialog frame, no minimise/maximise, not in the task bar
  FixedSingle,  // fixed-size single frame, no minimise/maximise, shown in the task bar
};

class FormWindow : public QWidget {
 public:
  FormWindow(const char* formName, const QString& title, int clientWidthTwips, int clientHeightTwips,
             FrameStyle frame, const QFont& font);

  // Shows the form without modality, centred on the screen the first time; an already visible
  // form is brought to the front.
  void ShowForm();

  // The area the layout is measured from: its top-left corner is twips (0, 0).
  QWidget* Client() const { return client_; }

  // Adds a menu to the menu bar, creating the bar above the client area on first use.
  QMenu* AddMenu(const QString& title);
  QMenuBar* MenuBar() const { return menuBar_; }  // nullptr while the form has no menu

  // The status bar below the client area, created on first use; add widgets to it, then call
  // FitBars() if they changed its height.
  QStatusBar* StatusBar();
  void FitBars();

 protected:
  // On QEvent::LanguageChange the form sets its kept captions again; a form that makes texts of its
  // own sets them again after calling this.
  void changeEvent(QEvent* event) override;

 private:
  QWidget* client_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
  QStatusBar* statusBar_ = nullptr;
  bool placed_ = false;
};

}  // namespace orvane::toolkit
