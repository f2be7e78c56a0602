// Orvane: the interactive front end. Starts with the title form; the exit buttons end it.
//   orvane [DIR]    works in DIR; without DIR in the current folder when it holds the attenuation
//                   table, else in the user's own folder (documents/Orvane).
#include <QApplication>
#include <QDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "engine_starter.h"
#include "form3.h"
#include "form_registry.h"
#include "message.h"
#include "module1.h"
#include "orvane_version.h"
#include "pictures.h"
#include "translation.h"
#include "working_folder.h"

namespace {

// Before the toolkit starts the language follows the locale rule (or ORVANE_LANGUAGE).
constexpr orvane::Bilingual kUsageText{
    "使い方: orvane [DIR]\n"
    "フォルダ DIR を作業フォルダにして Orvane を起動します（ないときは作り、減弱係数の表をコピーします）。\n"
    "DIR がないときは、MUs-OV.dat のある今のフォルダで、なければ ドキュメント/Orvane で作業します。\n"
    "  --help      この説明\n"
    "  --version   バージョンを表示して終わります\n",
    "usage: orvane [DIR]\n"
    "Starts Orvane working in the folder DIR (created when missing, the attenuation table copied in).\n"
    "Without DIR it works in the current folder when that holds MUs-OV.dat, else in Documents/Orvane.\n"
    "  --help      this text\n"
    "  --version   print the version and end\n"};

std::string Usage() { return std::string(orvane::Text(kUsageText)); }

}  // namespace

int main(int argc, char* argv[]) {
  QString folderArgument;
  orvane::CommandLine line("orvane", Usage);
  line.VersionLine(std::string("Orvane ") + orvane::kVersion);
  line.Arguments(1,
                 [&folderArgument](int, const std::string& dir) {
                   folderArgument = QString::fromLocal8Bit(dir.c_str());
                 },
                 {"作業フォルダは 1 つまでです", "one working folder at most"});
  // Answered before the toolkit starts, so that they need no display. Arguments that begin with a dash
  // may be the toolkit's own options, which it takes out first.
  const std::vector<std::string> given(argv + 1, argv + argc);
  if (const std::optional<int> status = line.AnswerHelpOrVersion(given)) return *status;
  const bool dashes =
      std::any_of(given.begin(), given.end(), [](const std::string& a) { return a.starts_with('-'); });
  if (!dashes)
    if (const std::optional<int> status = line.Parse(given)) return *status;

  // Without HOME the toolkit would put the documents folder and the settings at the root of the file system.
  if (const std::string problem = orvane::SettleHomeFolder(); !problem.empty()) {
    std::fprintf(stderr, "orvane: %s\n", problem.c_str());
    return 1;
  }

  QApplication app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  QApplication::setApplicationName(QStringLiteral("Orvane"));
  QApplication::setApplicationVersion(QString::fromLatin1(orvane::kVersion));
  QApplication::setDesktopFileName(QStringLiteral(ORVANE_APP_ID));
  QApplication::setWindowIcon(orvane::SmileyIcon());
  orvane::toolkit::ApplyLanguage(orvane::toolkit::StartLanguage());

  if (dashes) {
    std::vector<std::string> left;  // the toolkit's own options are gone
    for (const QString& argument : QApplication::arguments().mid(1))
      left.push_back(argument.toLocal8Bit().toStdString());
    if (const std::optional<int> status = line.Parse(left)) return *status;
  }
  const QString folder = orvane::StartFolder(folderArgument, QDir::currentPath());
  QString problem = orvane::PrepareWorkingFolder(folder, orvane::InstalledTableFile());
  if (problem.isEmpty() && !QDir::setCurrent(folder))
    problem = orvane::Ui::tr("作業フォルダ\n%1\nを開けませんでした。").arg(QDir::toNativeSeparators(folder));
  if (!problem.isEmpty()) {
    std::fprintf(stderr, "orvane: %s\n", qPrintable(problem));
    orvane::toolkit::ShowError(nullptr, problem);
    return orvane::kRefusedStatus;
  }

  auto module = std::make_unique<orvane::Module1>();  // about half a megabyte: on the heap
  orvane::ConsoleStarter starter;
  orvane::FormRegistry forms(*module, starter);
  forms.Title().ShowForm();
  return QApplication::exec();
}
