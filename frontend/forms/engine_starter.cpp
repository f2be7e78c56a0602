#include "engine_starter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include "translation.h"
#include "working_folder.h"

namespace orvane {

namespace {

// xterm and its wrappers (lxterm, uxterm) show Japanese only with a CJK face given explicitly.
bool IsXtermFamily(const QString& terminalPath) {
  return QFileInfo(terminalPath).canonicalFilePath().contains(QStringLiteral("xterm"));
}

}  // namespace

StartResult ConsoleStarter::StartEngine() {
  const QString folder = QDir::currentPath();
  // The engine installed beside the front end, else the working folder's own.
  const QString engine = EngineFor(folder, InstalledEngines());
  if (engine.isEmpty()) {
    return {false,
            Ui::tr("計算エンジン「%1」が作業フォルダ\n%2\nにも、Orvane と同じ\n%3\nにも見つかりません。\n\n"
                   "Orvane を入れ直すか、%1 を作業フォルダにコピーしてから、もう一度ボタンを押してください。")
                .arg(QString::fromLatin1(kEngineProgram), folder,
                     QDir::toNativeSeparators(QCoreApplication::applicationDirPath()))};
  }

  QString terminal = QStandardPaths::findExecutable(QStringLiteral("x-terminal-emulator"));
  if (terminal.isEmpty()) terminal = QStandardPaths::findExecutable(QStringLiteral("xterm"));
  if (terminal.isEmpty()) {
    return {false,
            Ui::tr("「%1」を動かすターミナル（端末）のプログラムが見つかりません。\n\n"
                   "xterm を入れる（apt-get install xterm）か、次のフォルダで %1 を手で実行してください:\n%2")
                .arg(QString::fromLatin1(kEngineProgram), folder)};
  }

  QStringList arguments;
  if (IsXtermFamily(terminal)) {
    // A Latin monospace face with the CJK face for double-width characters keeps the columns even.
    arguments << QStringLiteral("-fa") << QStringLiteral("Liberation Mono") << QStringLiteral("-fd")
              << QStringLiteral("Noto Sans Mono CJK JP") << QStringLiteral("-fs") << QStringLiteral("12");
  }
  arguments << QStringLiteral("-T") << QString::fromLatin1(kEngineProgram) << QStringLiteral("-e") << engine;
  if (!QProcess::startDetached(terminal, arguments, folder)) {
    return {false, Ui::tr("「%2」を動かすターミナル「%1」を起動できませんでした。\n\n"
                          "次のフォルダで %2 を手で実行してください:\n%3")
                       .arg(terminal, QString::fromLatin1(kEngineProgram), folder)};
  }
  return {true, QString()};
}

}  // namespace orvane
