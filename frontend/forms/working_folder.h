#pragma once
// The working folder: where the five exchange files live and the engine runs. Chosen at start from
// the command line, the current folder or the user's documents, and changed from the file menu.
#include <QString>
#include <QStringList>
#include <string>

namespace orvane {

// The home folder to work under: `home` (the HOME variable; nullptr when unset) when it is an absolute
// path other than the root of the file system, else `accountHome` (the account's home in the password
// database) on the same terms; empty when neither is one.
std::string HomeFolderFrom(const char* home, const char* accountHome);

// Sets HOME to HomeFolderFrom(the environment, the password database), so that the documents folder
// and the settings lie in the user's own home, never at the root of the file system. Returns why
// there is no such folder (a message naming HOME), empty when HOME is set.
std::string SettleHomeFolder();

// The per-user folder: the documents folder plus "Orvane", the home folder plus "Orvane" when the
// desktop names no documents folder.
QString DefaultWorkingFolder();

// The folder to start in: `argument` when given (relative to `current`), else `current` when it
// holds the attenuation table, else DefaultWorkingFolder().
QString StartFolder(const QString& argument, const QString& current);

// The program's read-only data folder (share/orvane beside the program, or the build tree's
// share/orvane); empty when neither exists.
QString InstalledDataFolder();

// The installed attenuation table (share/orvane beside the program, or the build tree's copy);
// empty when there is none.
QString InstalledTableFile();

// The typical tube outputs: the working folder's own copy when it holds one, else the installed
// table (share/orvane beside the program, or the build tree's copy); empty when there is none.
QString TypicalOutputTable();

// Creates `folder` when missing and copies `tableSource` in when the folder holds no table (a
// table of the folder's own is kept). Returns what went wrong, naming the folder or file, or an
// empty string. Nothing is half written: the copy is renamed into place when complete.
QString PrepareWorkingFolder(const QString& folder, const QString& tableSource);

// The engine to run in `folder`: the first executable of `installed`, else, only where none is
// installed, the folder's own "Orvane-Calc" ("./Orvane-Calc") when it is executable; empty when there
// is none. A folder received from someone else never runs a program of its own beside an installed one.
QString EngineFor(const QString& folder, const QStringList& installed);

// Where the installed engine is: beside the front end's executable.
QStringList InstalledEngines();

}  // namespace orvane
