#include "folder_menu.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QUrl>
#include <exception>

#include "message.h"
#include "module1.h"
#include "translation.h"
#include "working_folder.h"

namespace orvane {

namespace {

const char* const kFolderLabel = "WorkingFolderLabel";

// Every form's status bar shows the folder now in use.
void ShowFolderEverywhere() {
  const QString folder = QDir::toNativeSeparators(QDir::currentPath());
  for (QWidget* window : QApplication::topLevelWidgets())
    for (QLabel* label : window->findChildren<QLabel*>(QString::fromLatin1(kFolderLabel))) label->setText(folder);
}

}  // namespace

bool ChangeWorkingFolder(QWidget* parent, Module1& module, const QString& folder) {
  const QString problem = PrepareWorkingFolder(folder, InstalledTableFile());
  if (!problem.isEmpty()) {
    toolkit::ShowError(parent, problem);
    return false;
  }
  const QString previous = QDir::currentPath();
  if (!QDir::setCurrent(folder)) {
    toolkit::ShowError(parent, QStringLiteral("The working folder\n%1\ncould not be opened.")
                                   .arg(QDir::toNativeSeparators(folder)));
    return false;
  }
  try {
    ReadAttenuationTable(module);  // changes nothing when it fails
  } catch (const std::exception& error) {
    QDir::setCurrent(previous);
    toolkit::ShowError(parent, QStringLiteral("The attenuation table of the folder\n%1\ncould not be read:\n%2\n\n"
                                              "The working folder stays\n%3")
                                   .arg(QDir::toNativeSeparators(folder), QString::fromUtf8(error.what()),
                                        QDir::toNativeSeparators(previous)));
    return false;
  }
  ShowFolderEverywhere();
  return true;
}

void AddWorkingFolderEntries(toolkit::FormWindow& form, QMenu* fileMenu, Module1& module) {
  QAction* first = fileMenu->actions().value(0);
  QAction* open = new QAction(fileMenu);
  toolkit::SetCaption(open, Ui::Ja("作業フォルダを開く…"));
  open->setObjectName(QStringLiteral("OpenWorkingFolder"));
  QAction* show = new QAction(fileMenu);
  toolkit::SetCaption(show, Ui::Ja("作業フォルダを表示"));
  show->setObjectName(QStringLiteral("ShowWorkingFolder"));
  fileMenu->insertActions(first, {open, show});
  if (first) fileMenu->insertSeparator(first);

  QObject::connect(open, &QAction::triggered, &form, [&form, &module] {
    const QString folder =
        QFileDialog::getExistingDirectory(&form, Ui::tr("作業フォルダを開く"), QDir::currentPath());
    if (!folder.isEmpty()) ChangeWorkingFolder(&form, module, folder);
  });
  QObject::connect(show, &QAction::triggered, &form, [&form] {
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::currentPath())))
      toolkit::ShowError(&form, QStringLiteral("No file manager could be started to show the working folder\n%1")
                                    .arg(QDir::toNativeSeparators(QDir::currentPath())));
  });

  auto* caption = new QLabel(form.StatusBar());
  toolkit::SetCaption(caption, Ui::Ja("作業フォルダ:"));
  form.StatusBar()->addWidget(caption);
  auto* label = new QLabel(form.StatusBar());
  label->setObjectName(QString::fromLatin1(kFolderLabel));
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  form.StatusBar()->addWidget(label, 1);
  form.FitBars();
  ShowFolderEverywhere();
}

}  // namespace orvane
