#include "folder_menu.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QUrl>
#include <exception>

#include "form_registry.h"
#include "message.h"
#include "module1.h"
#include "translation.h"
#include "working_folder.h"

namespace orvane {

namespace {

const char* const kFolderLabel = "WorkingFolderLabel";

// After a change of language the menus and the folder's caption have other widths: the corner is
// measured again and the menu bar laid out again around it, once the new captions are in.
class CornerRelayout : public QObject {
 public:
  CornerRelayout(toolkit::FormWindow& form, QWidget* corner) : QObject(corner), form_(form), corner_(corner) {
    corner->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == corner_ && event->type() == QEvent::LanguageChange)
      QTimer::singleShot(0, corner_, [this] {
        corner_->adjustSize();
        form_.MenuBar()->setCornerWidget(corner_, Qt::TopRightCorner);  // lays the bar out again
        form_.MenuBar()->updateGeometry();
        form_.FitBars();
      });
    return QObject::eventFilter(watched, event);
  }

 private:
  toolkit::FormWindow& form_;
  QWidget* corner_;
};

// Every form's status bar shows the folder now in use.
void ShowFolderEverywhere() {
  const QString folder = QDir::toNativeSeparators(QDir::currentPath());
  for (QWidget* window : QApplication::topLevelWidgets())
    for (QLabel* label : window->findChildren<QLabel*>(QString::fromLatin1(kFolderLabel))) {
      label->setText(label->fontMetrics().elidedText(folder, Qt::ElideMiddle, label->maximumWidth()));
      label->setToolTip(folder);
    }
}

}  // namespace

bool ChangeWorkingFolder(QWidget* parent, FormRegistry& registry, const QString& folder) {
  Module1& module = registry.module;
  const QString problem = PrepareWorkingFolder(folder, InstalledTableFile());
  if (!problem.isEmpty()) {
    toolkit::ShowError(parent, problem);
    return false;
  }
  const QString previous = QDir::currentPath();
  if (!QDir::setCurrent(folder)) {
    toolkit::ShowError(
        parent, Ui::tr("作業フォルダ\n%1\nを開けませんでした。").arg(QDir::toNativeSeparators(folder)));
    return false;
  }
  try {
    ReadAttenuationTable(module);  // changes nothing when it fails
  } catch (const std::exception& error) {
    QDir::setCurrent(previous);
    toolkit::ShowError(parent, Ui::tr("フォルダ\n%1\nの減弱係数の表を読めませんでした:\n%2\n\n"
                                      "作業フォルダは\n%3\nのままです。")
                                   .arg(QDir::toNativeSeparators(folder), QString::fromUtf8(error.what()),
                                        QDir::toNativeSeparators(previous)));
    return false;
  }
  ShowFolderEverywhere();
  registry.FolderChanged();  // the new folder has a calibration and a model of its own, or none
  return true;
}

void AddWorkingFolderEntries(toolkit::FormWindow& form, QMenu* fileMenu, FormRegistry& registry) {
  QAction* first = fileMenu->actions().value(0);
  QAction* open = new QAction(fileMenu);
  toolkit::SetCaption(open, Ui::Ja("作業フォルダを開く…"));
  open->setObjectName(QStringLiteral("OpenWorkingFolder"));
  QAction* show = new QAction(fileMenu);
  toolkit::SetCaption(show, Ui::Ja("作業フォルダを表示"));
  show->setObjectName(QStringLiteral("ShowWorkingFolder"));
  fileMenu->insertActions(first, {open, show});
  if (first) fileMenu->insertSeparator(first);

  QObject::connect(open, &QAction::triggered, &form, [&form, &registry] {
    const QString folder =
        QFileDialog::getExistingDirectory(&form, Ui::tr("作業フォルダを開く"), QDir::currentPath());
    if (!folder.isEmpty()) ChangeWorkingFolder(&form, registry, folder);
  });
  QObject::connect(show, &QAction::triggered, &form, [&form] {
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::currentPath())))
      toolkit::ShowError(&form, Ui::tr("作業フォルダを表示するファイルマネージャーを起動できませんでした\n%1")
                                    .arg(QDir::toNativeSeparators(QDir::currentPath())));
  });

  // The folder in use at the right of the menu bar: the window keeps its height, so the distribution
  // form still fits a 768-pixel screen.
  auto* corner = new QWidget(form.MenuBar());
  auto* row = new QHBoxLayout(corner);
  row->setContentsMargins(0, 0, 6, 0);
  auto* caption = new QLabel(corner);
  toolkit::SetCaption(caption, Ui::Ja("作業フォルダ:"));
  auto* label = new QLabel(corner);
  label->setObjectName(QString::fromLatin1(kFolderLabel));
  label->setMaximumWidth(form.Client()->width() / 2);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  row->addWidget(caption);
  row->addWidget(label);
  form.MenuBar()->setCornerWidget(corner, Qt::TopRightCorner);
  new CornerRelayout(form, corner);
  form.FitBars();
  ShowFolderEverywhere();
}

}  // namespace orvane
