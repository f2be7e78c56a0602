// Orvane: the interactive front end. Starts with the title form; the exit buttons end it.
//   orvane [DIR]    works in DIR; without DIR in the current folder when it holds the attenuation
//                   table, else in the user's own folder (documents/Orvane).
#include <QApplication>
#include <QDir>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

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
  // Answered before the toolkit starts, so that they need no display.
  bool options = false;
  for (int a = 1; a < argc; ++a) {
    options = options || argv[a][0] == '-';
    if (std::strcmp(argv[a], "--version") == 0) {
      std::printf("Orvane %s\n", orvane::kVersion);
      return 0;
    }
    if (std::strcmp(argv[a], "--help") == 0 || std::strcmp(argv[a], "-h") == 0) {
      std::fputs(Usage().c_str(), stdout);
      return 0;
    }
  }
  if (!options && argc > 2) {  // without the toolkit's own options only one folder may be named
    std::fprintf(stderr, "orvane: %s\n\n%s",
                 orvane::Text({"作業フォルダは 1 つまでです（{1} 個あります）", "one working folder at most, not {1}"},
                              {std::to_string(argc - 1)})
                     .c_str(),
                 Usage().c_str());
    return 2;
  }

  QApplication app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  QApplication::setApplicationName(QStringLiteral("Orvane"));
  QApplication::setApplicationVersion(QString::fromLatin1(orvane::kVersion));
  QApplication::setDesktopFileName(QStringLiteral(ORVANE_APP_ID));
  QApplication::setWindowIcon(orvane::SmileyIcon());
  orvane::toolkit::ApplyLanguage(orvane::toolkit::StartLanguage());

  QStringList arguments = QApplication::arguments().mid(1);  // the toolkit's own options are gone
  if (arguments.size() > 1 || (!arguments.isEmpty() && arguments[0].startsWith(QLatin1Char('-')))) {
    std::fprintf(stderr, "orvane: %s\n\n%s",
                 orvane::Text({"余分な引数があります: {1}", "unexpected argument {1}"},
                              {arguments.last().toLocal8Bit().toStdString()})
                     .c_str(),
                 Usage().c_str());
    return 2;
  }
  const QString folder = orvane::StartFolder(arguments.value(0), QDir::currentPath());
  QString problem = orvane::PrepareWorkingFolder(folder, orvane::InstalledTableFile());
  if (problem.isEmpty() && !QDir::setCurrent(folder))
    problem = orvane::Ui::tr("作業フォルダ\n%1\nを開けませんでした。").arg(QDir::toNativeSeparators(folder));
  if (!problem.isEmpty()) {
    std::fprintf(stderr, "orvane: %s\n", qPrintable(problem));
    orvane::toolkit::ShowError(nullptr, problem);
    return 1;
  }

  auto module = std::make_unique<orvane::Module1>();  // about half a megabyte: on the heap
  orvane::ConsoleStarter starter;
  orvane::FormRegistry forms(*module, starter);
  forms.Title().ShowForm();
  return QApplication::exec();
}
