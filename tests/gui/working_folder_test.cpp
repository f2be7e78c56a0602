// The working folder: where the program starts, what a new folder receives, which engine runs, and the
// file menu's folder entries, the status bar and the "バージョン情報" box.
#include "working_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <QFile>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "attenuation_table.h"
#include "engine_starter.h"
#include "folder_menu.h"
#include "form1.h"
#include "form2.h"
#include "gui_test_support.h"
#include "help_menu.h"
#include "orvane_version.h"
#include "translation.h"

namespace orvane {
namespace {

const QString kSourceTable = QStringLiteral(ORVANE_SOURCE_DIR "/data/MUs-OV.dat");

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes, bool executable = false) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  file.close();
  if (executable) file.setPermissions(file.permissions() | QFile::ExeOwner);
}

}  // namespace

class WorkingFolderTest : public QObject {
  Q_OBJECT

 private slots:
  void startFolder_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<bool>("tableInCurrent");
    QTest::addColumn<QString>("expected");  // "<current>/..." or "<default>"
    QTest::newRow("DIR relative to the current folder") << "runs/a" << false << "<current>/runs/a";
    QTest::newRow("DIR given wins over a table here") << "b/../c" << true << "<current>/c";
    QTest::newRow("current folder holding the table") << "" << true << "<current>";
    QTest::newRow("elsewhere: the user's own folder") << "" << false << "<default>";
  }
  void startFolder() {
    QFETCH(QString, argument);
    QFETCH(bool, tableInCurrent);
    QFETCH(QString, expected);
    QTemporaryDir current;
    if (tableInCurrent) QVERIFY(QFile::copy(kSourceTable, current.filePath("MUs-OV.dat")));
    expected.replace(QStringLiteral("<current>"), current.path());
    if (expected == QStringLiteral("<default>")) expected = DefaultWorkingFolder();
    QCOMPARE(StartFolder(argument, current.path()), expected);
  }

  void defaultFolderIsDocumentsOrvane() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString base = documents.isEmpty() ? QDir::homePath() : documents;
    QCOMPARE(DefaultWorkingFolder(), QDir(base).filePath("Orvane"));
  }

  void homeFolder_data() {
    QTest::addColumn<QByteArray>("home");  // "<unset>": no HOME
    QTest::addColumn<QByteArray>("account");
    QTest::addColumn<QString>("expected");  // empty: refused
    QTest::newRow("HOME") << QByteArray("/home/u") << QByteArray("/home/other") << "/home/u";
    QTest::newRow("no HOME: the account's home") << QByteArray("<unset>") << QByteArray("/root") << "/root";
    QTest::newRow("empty HOME") << QByteArray("") << QByteArray("/home/u") << "/home/u";
    QTest::newRow("HOME at the root, written twice")
        << QByteArray("//") << QByteArray("/home/u") << "/home/u";
    QTest::newRow("relative HOME") << QByteArray("u") << QByteArray("/home/u") << "/home/u";
    QTest::newRow("no HOME, the account's home the root") << QByteArray("<unset>") << QByteArray("/") << "";
    QTest::newRow("no HOME, no account") << QByteArray("<unset>") << QByteArray("<unset>") << "";
  }
  void homeFolder() {
    QFETCH(QByteArray, home);
    QFETCH(QByteArray, account);
    QFETCH(QString, expected);
    const auto given = [](const QByteArray& v) { return v == "<unset>" ? nullptr : v.constData(); };
    QCOMPARE(QString::fromStdString(HomeFolderFrom(given(home), given(account))), expected);
  }

  // Started without HOME, the documents folder lies in the account's home, not at the root.
  void withoutHomeTheAccountsHomeIsUsed() {
    if (HomeFolderFrom(nullptr, getpwuid(getuid())->pw_dir).empty()) QSKIP("this account has no home folder");
    const QByteArray saved = qgetenv("HOME");
    qunsetenv("HOME");
    QCOMPARE(SettleHomeFolder(), std::string());
    const QString home = qEnvironmentVariable("HOME");
    qputenv("HOME", saved);
    QVERIFY(home.size() > 1);
    QCOMPARE(home, QString::fromLocal8Bit(getpwuid(getuid())->pw_dir));
  }

  void prepareCreatesTheFolderAndCopiesTheTable() {
    QTemporaryDir root;
    const QString folder = root.filePath("Documents/Orvane");
    QCOMPARE(PrepareWorkingFolder(folder, kSourceTable), QString());
    const QString table = QDir(folder).filePath("MUs-OV.dat");
    QCOMPARE(Bytes(table), Bytes(kSourceTable));
    QVERIFY(QFileInfo(table).permissions() & QFile::WriteOwner);  // the user's own copy
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"MUs-OV.dat"});
  }

  void prepareKeepsTheFoldersOwnTable() {
    QTemporaryDir folder;
    WriteFile(folder.filePath("MUs-OV.dat"), "own table\r\n");
    QCOMPARE(PrepareWorkingFolder(folder.path(), kSourceTable), QString());
    QCOMPARE(Bytes(folder.filePath("MUs-OV.dat")), QByteArray("own table\r\n"));
  }

  void prepareRefusals() {
    QTemporaryDir root;
    WriteFile(root.filePath("plain-file"), "x");
    const QString onFile = PrepareWorkingFolder(root.filePath("plain-file"), kSourceTable);
    QVERIFY2(onFile.contains(root.filePath("plain-file")) &&
                 onFile.contains(QStringLiteral("フォルダではなくファイルです")),
             qPrintable(onFile));

    const QString missing = root.filePath("no-such-table.dat");
    const QString noSource = PrepareWorkingFolder(root.filePath("new"), missing);
    QVERIFY2(noSource.contains(missing) && noSource.contains(QStringLiteral("コピーできませんでした")),
             qPrintable(noSource));
    QCOMPARE(QDir(root.filePath("new")).entryList(QDir::Files | QDir::Hidden), QStringList());

    if (geteuid() != 0) {  // root may write anywhere
      QVERIFY(QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::ExeOwner));
      const QString denied = PrepareWorkingFolder(root.filePath("sub/folder"), kSourceTable);
      QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
      QVERIFY2(denied.contains(QStringLiteral("作れませんでした")), qPrintable(denied));
    }
  }

  // The engine installed beside the front end runs even where the working folder holds its own (a
  // folder received from someone else); the folder's own runs only where none is installed.
  void engineChoice_data() {
    QTest::addColumn<int>("installedEngine");  // 0 none, 1 a file that is not executable, 2 a program
    QTest::addColumn<int>("ownEngine");
    QTest::addColumn<QString>("chosen");  // "installed", "./Orvane-Calc" or empty
    QTest::newRow("none anywhere") << 0 << 0 << QString();
    QTest::newRow("installed only") << 2 << 0 << QStringLiteral("installed");
    QTest::newRow("installed and the folder's own") << 2 << 2 << QStringLiteral("installed");
    QTest::newRow("the folder's own only") << 0 << 2 << QStringLiteral("./Orvane-Calc");
    QTest::newRow("installed one not executable") << 1 << 2 << QStringLiteral("./Orvane-Calc");
    QTest::newRow("the folder's own not executable") << 0 << 1 << QString();
  }
  void engineChoice() {
    QFETCH(int, installedEngine);
    QFETCH(int, ownEngine);
    QFETCH(QString, chosen);
    QTemporaryDir folder, installed;
    const QString beside = installed.filePath("Orvane-Calc");
    if (installedEngine) WriteFile(beside, "#!/bin/sh\n", installedEngine == 2);
    if (ownEngine) WriteFile(folder.filePath("Orvane-Calc"), "#!/bin/sh\n", ownEngine == 2);
    QCOMPARE(EngineFor(folder.path(), {installed.filePath("missing"), beside}),
             chosen == QStringLiteral("installed") ? beside : chosen);
  }

  // "照射野内分布の計算" hands the chosen engine to the terminal, in the working folder: here the
  // folder's own, as no engine lies beside the test program.
  void consoleStarterRunsTheChosenEngine() {
    QVERIFY(InstalledEngines().size() == 1 && !QFileInfo::exists(InstalledEngines().front()));
    QTemporaryDir folder, bin;
    WriteFile(folder.filePath("Orvane-Calc"), "#!/bin/sh\n", true);
    // A terminal that notes where it was started and what it was asked to run.
    WriteFile(bin.filePath("x-terminal-emulator"),
              "#!/bin/sh\npwd > started.txt\necho \"$@\" >> started.txt\n", true);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
    const QString current = QDir::currentPath();
    QDir::setCurrent(folder.path());
    const StartResult result = ConsoleStarter().StartEngine();
    QDir::setCurrent(current);
    qputenv("PATH", path);
    QVERIFY2(result.started, qPrintable(result.problem));
    const QString noted = folder.filePath("started.txt");
    QTRY_VERIFY(Bytes(noted).endsWith("-e ./Orvane-Calc\n"));
    QCOMPARE(Bytes(noted),
             QFile::encodeName(QDir(folder.path()).canonicalPath()) + "\n-T Orvane-Calc -e ./Orvane-Calc\n");
  }

  // "作業フォルダを開く…": the new folder receives the table and its table is read; a folder whose table
  // cannot be read is refused with a message, and the folder in use stays.
  void changeWorkingFolder() {
    test::WorkingFolder start;
    test::Program program;
    Form2* form2 = program.forms.Conditions();
    QVERIFY(form2);
    const QString first = QDir::currentPath();
    auto* label = form2->findChild<QLabel*>("WorkingFolderLabel");
    QVERIFY(label);
    QCOMPARE(label->toolTip(), QDir::toNativeSeparators(first));

    QTemporaryDir damaged;
    WriteFile(damaged.filePath("MUs-OV.dat"), "   0.5 broken\r\n");
    {
      test::MessageCatcher catcher;
      QVERIFY(!ChangeWorkingFolder(form2, program.forms, damaged.path()));
      QCOMPARE(catcher.texts.size(), 1);
      QVERIFY2(catcher.texts[0].contains(damaged.path()) && catcher.texts[0].contains(first),
               qPrintable(catcher.texts[0]));
    }
    QCOMPARE(QDir::currentPath(), first);
    QCOMPARE(label->toolTip(), QDir::toNativeSeparators(first));

    QTemporaryDir root;
    const QString fresh = root.filePath("another");
    program.module->Table.muAl.fill(0);
    QVERIFY(ChangeWorkingFolder(form2, program.forms, fresh));
    QCOMPARE(QDir::currentPath(), fresh);
    QVERIFY(QFileInfo(QDir(fresh).filePath("MUs-OV.dat")).isFile());
    QVERIFY(program.module->Table.muAl[100] > 0);  // the table was read from the new folder
    QCOMPARE(label->toolTip(), QDir::toNativeSeparators(fresh));
    QCOMPARE(program.forms.Distribution().findChild<QLabel*>("WorkingFolderLabel")->toolTip(),
             QDir::toNativeSeparators(fresh));
    QDir::setCurrent(first);
  }

  void menusOfTheFormsWithAMenuBar() {
    test::WorkingFolder start;
    test::Program program;
    Form2* form2 = program.forms.Conditions();
    QVERIFY(form2);
    for (toolkit::FormWindow* form : {static_cast<toolkit::FormWindow*>(form2),
                                      static_cast<toolkit::FormWindow*>(&program.forms.Distribution())}) {
      qInfo() << form->objectName();
      QVERIFY(form->findChild<QAction*>("OpenWorkingFolder"));
      QCOMPARE(form->findChild<QAction*>("OpenWorkingFolder")->text(), QStringLiteral("作業フォルダを開く…"));
      QCOMPARE(form->findChild<QAction*>("ShowWorkingFolder")->text(), QStringLiteral("作業フォルダを表示"));
      QCOMPARE(form->findChild<QAction*>("AboutAction")->text(), QStringLiteral("バージョン情報"));
      QStringList titles;
      for (QAction* menu : form->MenuBar()->actions()) titles << menu->text();
      QCOMPARE(titles.last(), QStringLiteral("ヘルプ(&H)"));
      // The folder sits in the menu bar: the window is the bar and the client area, no higher.
      QVERIFY(form->MenuBar()->cornerWidget()->findChild<QLabel*>("WorkingFolderLabel"));
      QCOMPARE(form->height(), form->MenuBar()->height() + form->Client()->height());
    }
    // The entries follow a change of language at once.
    toolkit::ApplyLanguage(Language::English);
    const QString english = form2->findChild<QAction*>("OpenWorkingFolder")->text();
    const QString about = form2->findChild<QAction*>("AboutAction")->text();
    toolkit::ApplyLanguage(Language::Japanese);
    QCOMPARE(english, QStringLiteral("Open working folder…"));
    QCOMPARE(about, QStringLiteral("About Orvane"));
    QCOMPARE(form2->findChild<QAction*>("OpenWorkingFolder")->text(), QStringLiteral("作業フォルダを開く…"));

    // After a switch each way the distribution form's menus and folder caption are laid out again:
    // every menu in view left of the corner, the corner as wide as it asks.
    Form1& form1 = program.forms.Distribution();
    form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form1));
    for (Language language : {Language::English, Language::Japanese}) {
      toolkit::ApplyLanguage(language);
      QTest::qWait(50);
      QWidget* corner = form1.MenuBar()->cornerWidget();
      QCOMPARE(corner->width(), corner->sizeHint().width());
      for (QAction* menu : form1.MenuBar()->actions()) {
        const QRect place = form1.MenuBar()->actionGeometry(menu);
        QVERIFY2(!place.isEmpty() && place.right() < corner->x(), qPrintable(menu->text()));
      }
    }
  }

  void aboutNamesVersionModelDataAndValidation() {
    const QString text = AboutText();
    for (const QString& part : {QStringLiteral("Orvane ") + QString::fromLatin1(kVersion),
                                QStringLiteral("Tucker"), QStringLiteral("1991"), QStringLiteral("BSD"),
                                QStringLiteral("NIST"), QStringLiteral("validation.md")})
      QVERIFY2(text.contains(part), qPrintable(part));
  }
};

}  // namespace orvane

QTEST_MAIN(orvane::WorkingFolderTest)
#include "working_folder_test.moc"
