/*
 * Finds and prepares the folder the front end works in, and locates the installed data folder, the
 * attenuation and typical-output tables and the engine program. Paths beside the executable come
 * from BesideProgram, which turns the build-set relative folders into absolute candidates that
 * each lookup tries in order, taking the first that exists. SettleHomeFolder rewrites HOME, and
 * DefaultWorkingFolder reads the home and documents folders through Qt, which on Unix follow HOME,
 * so the first must run before the second. PrepareWorkingFolder then creates the chosen folder and
 * copies the table in, and EngineFor picks the engine from InstalledEngines' candidates before the
 * folder's own program.
 */
#include "working_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdlib>

#include "attenuation_table.h"
#include "engine_starter.h"
#include "language.h"
#include "translation.h"
#include "typical_output.h"

namespace orvane {

namespace {

// Where the installed data and engine lie as seen from the front end's executable: relative paths
// set by the build (the installed layout first, then the build tree's).
QStringList BesideProgram(const char* const* relatives, const QString& name) {
  QStringList paths;
  const QDir programDir(QCoreApplication::applicationDirPath());
  // The list stops at its nullptr; each entry is joined to `name` and cleaned, so entry "." with
  // name N gives the executable's folder plus N, and an empty name gives the folder itself.
  for (const char* const* r = relatives; *r; ++r)
    paths << QDir::cleanPath(programDir.filePath(QString::fromUtf8(*r) + QLatin1Char('/') + name));
  return paths;
}

// The installed layout comes before the build tree's, so an installed copy wins wherever both
// exist.
const char* const kDataFolders[] = {ORVANE_DATA_FROM_PROGRAM, ORVANE_BUILD_DATA_FROM_PROGRAM, nullptr};
const char* const kEngineFolders[] = {".", nullptr};

bool IsExecutableFile(const QString& path) {
  const QFileInfo info(path);
  // A folder with execute permission fails isFile and is never taken as a program.
  return info.isFile() && info.isExecutable();
}

}  // namespace

// Null pointers become empty strings and fail the checks; a HOME of "/home/u/" is cleaned to
// "/home/u" and returned, while "/" or a relative "home/u" falls through to `accountHome`.
std::string HomeFolderFrom(const char* home, const char* accountHome) {
  for (const char* candidate : {home, accountHome}) {
    const std::string path =
        candidate ? QDir::cleanPath(QString::fromLocal8Bit(candidate)).toLocal8Bit().toStdString() : "";
    // The size check rejects the empty path and the root "/", which has one character; the first
    // check rejects relative paths.
    if (path.size() > 1 && path.front() == '/') return path;
  }
  return "";
}

std::string SettleHomeFolder() {
  // getpwuid gives null when the account has no entry; then only HOME can qualify.
  const passwd* account = getpwuid(getuid());
  const std::string home = HomeFolderFrom(std::getenv("HOME"), account ? account->pw_dir : nullptr);
  // An empty result means neither source qualified; the message pair goes to Text and HOME stays
  // as it was.
  if (home.empty())
    return std::string(Text(
        {"作業するホームフォルダがありません。環境変数 HOME が設定されていないかファイルシステムの一番上（/）"
         "を指し、パスワードデータベースのアカウントのホームフォルダも同じです。HOME を自分のフォルダに"
         "して Orvane を起動してください。",
         "there is no home folder to work in: HOME is unset or names the root of the file system (/), "
         "and so does the account's home in the password database. Start Orvane with HOME set to "
         "your own folder."}));
  // The last argument overwrites an existing HOME, so a trailing slash or unclean form is replaced
  // by the cleaned path that later reads see.
  setenv("HOME", home.c_str(), 1);
  return "";
}

QString DefaultWorkingFolder() {
  // An empty documents location falls back to the home folder.
  QString base = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (base.isEmpty()) base = QDir::homePath();
  return QDir(base).filePath(QStringLiteral("Orvane"));
}

QString StartFolder(const QString& argument, const QString& current) {
  // An argument always wins, table or not; "../x" with `current` at /a/b becomes /a/x.
  if (!argument.isEmpty()) return QDir::cleanPath(QDir(current).absoluteFilePath(argument));
  // The current folder counts as a working folder only when the table is there as a regular file.
  if (QFileInfo(QDir(current).filePath(QString::fromLatin1(kAttenuationTableFile))).isFile()) return current;
  return DefaultWorkingFolder();
}

QString InstalledDataFolder() {
  for (const QString& path : BesideProgram(kDataFolders, QString()))
    if (QFileInfo(path).isDir()) return path;
  return QString();
}

QString InstalledTableFile() {
  for (const QString& path : BesideProgram(kDataFolders, QString::fromLatin1(kAttenuationTableFile)))
    if (QFileInfo(path).isFile()) return path;
  return QString();
}

QString TypicalOutputTable() {
  const QString name = QString::fromLatin1(kTypicalOutputFile);
  // The process's current folder is checked before any installed copy.
  const QString own = QDir::current().filePath(name);
  if (QFileInfo(own).isFile()) return own;
  for (const QString& path : BesideProgram(kDataFolders, name))
    if (QFileInfo(path).isFile()) return path;
  return QString();
}

QString PrepareWorkingFolder(const QString& folder, const QString& tableSource) {
  const QString shown = QDir::toNativeSeparators(folder);
  const QFileInfo info(folder);
  // mkpath succeeds on an existing folder, so an existing plain file must be refused here first.
  if (info.exists() && !info.isDir())
    return Ui::tr("作業フォルダ\n%1\nはフォルダではなくファイルです。フォルダを選んでください。").arg(shown);
  // mkpath also creates missing parent folders; it fails when a part cannot be written.
  if (!QDir().mkpath(folder))
    return Ui::tr("作業フォルダ\n%1\nを作れませんでした。書き込めるフォルダを選んでください。").arg(shown);

  const QDir dir(folder);
  const QString table = dir.filePath(QString::fromLatin1(kAttenuationTableFile));
  // Any existing entry under the table's name is kept as is, and an empty source means there is
  // nothing to copy; both count as success.
  if (QFileInfo::exists(table) || tableSource.isEmpty()) return QString();
  // Copied under a name of its own, then renamed: a failed copy leaves no half table behind.
  const QString partial = dir.filePath(QStringLiteral(".MUs-OV.dat.copying"));
  // QFile::copy refuses an existing target, so a leftover from an earlier failed copy is removed
  // first.
  QFile::remove(partial);
  if (!QFile::copy(tableSource, partial) ||
      !QFile::setPermissions(partial,
                             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther) ||
      !QFile::rename(partial, table)) {
    // Whichever of the three steps fails, the partial file goes; the table's own name is only ever
    // given to a complete copy.
    QFile::remove(partial);
    return Ui::tr("減弱係数の表\n%1\nを作業フォルダ\n%2\nにコピーできませんでした。")
        .arg(QDir::toNativeSeparators(tableSource), shown);
  }
  return QString();
}

// Installed candidates are tried in order; the folder's program counts only when none of them is
// an executable file.
QString EngineFor(const QString& folder, const QStringList& installed) {
  for (const QString& path : installed)
    if (IsExecutableFile(path)) return path;
  const QString program = QString::fromLatin1(kEngineProgram);
  // The folder's program is returned relative to the folder, not as an absolute path.
  if (IsExecutableFile(QDir(folder).filePath(program))) return QStringLiteral("./") + program;
  return QString();
}

// One candidate: the engine program in the executable's own folder.
QStringList InstalledEngines() { return BesideProgram(kEngineFolders, QString::fromLatin1(kEngineProgram)); }

}  // namespace orvane
