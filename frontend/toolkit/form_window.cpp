/*
 * Builds a fixed-size top-level form around a child widget, Client(), that holds the controls at
 * their twip places. A menu bar and a status bar are created on first use, and each creation calls
 * FitBars, which stacks them around the client area and fixes the window size again. changeEvent
 * sets the kept captions again when the language changes, and ShowForm centres the window only the
 * first time it is shown.
 */
#include "form_window.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>

#include "translation.h"

namespace orvane::toolkit {

FormWindow::FormWindow(const char* formName, const QString& title, int clientWidthTwips,
                       int clientHeightTwips, FrameStyle frame, const QFont& font)
    : QWidget(nullptr) {
  setObjectName(QString::fromLatin1(formName));
  SetWindowTitle(this, title);
  setFont(font);
  // The fixed size starts as the client size; FitBars enlarges it once a bar exists.
  const QSize clientSize = ToPixels(clientWidthTwips, clientHeightTwips);
  setFixedSize(clientSize);
  setAutoFillBackground(true);
  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("Client"));
  client_->setGeometry(QRect(QPoint(0, 0), clientSize));
  Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
  // A dialog frame keeps the window out of the task bar on desktops that honour the hint.
  flags |= (frame == FrameStyle::FixedDialog) ? Qt::Dialog : Qt::Window;
  setWindowFlags(flags);
}

QMenu* FormWindow::AddMenu(const QString& title) {
  if (!menuBar_) {
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("MenuBar"));
    // The bar speaks in the desktop's font, not in the form's layout font.
    menuBar_->setFont(QApplication::font(menuBar_));
  }
  // The title goes through SetCaption rather than addMenu, so the menu is set again with the
  // form's other captions.
  QMenu* menu = menuBar_->addMenu(QString());
  SetCaption(menu, title);
  FitBars();
  return menu;
}

QStatusBar* FormWindow::StatusBar() {
  if (!statusBar_) {
    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName(QStringLiteral("StatusBar"));
    statusBar_->setFont(QApplication::font(statusBar_));
    statusBar_->setSizeGripEnabled(false);  // the form keeps its fixed size
    statusBar_->show();
    FitBars();
  }
  return statusBar_;
}

// The client area keeps its size and only moves. Example: a 400×300 client, a 22-pixel menu bar
// and a 20-pixel status bar give a 400×342 window, with the client at y 22 and the status bar at y
// 322.
void FormWindow::FitBars() {
  const QSize clientSize = client_->size();
  const int menuHeight = menuBar_ ? menuBar_->sizeHint().height() : 0;
  const int statusHeight = statusBar_ ? statusBar_->sizeHint().height() : 0;
  if (menuBar_) menuBar_->setGeometry(0, 0, clientSize.width(), menuHeight);
  client_->move(0, menuHeight);
  if (statusBar_)
    statusBar_->setGeometry(0, menuHeight + clientSize.height(), clientSize.width(), statusHeight);
  setFixedSize(clientSize.width(), menuHeight + clientSize.height() + statusHeight);
}

void FormWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateCaptions(this);
  QWidget::changeEvent(event);
}

void FormWindow::ShowForm() {
  // Only the first showing centres the form; later calls leave it wherever it was moved.
  if (!placed_) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      QRect frame = geometry();
      frame.moveCenter(screen->availableGeometry().center());
      move(frame.topLeft());
    }
    placed_ = true;
  }
  show();
  raise();
  activateWindow();
}

}  // namespace orvane::toolkit
