#pragma once
// Whole-file reading and writing for the exchange files.
#include <chrono>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

inline constexpr std::string_view kLineEnd = "\r\n";

// Larger than any file a reader takes: "Result.dat", the largest, is about 0.5 MB.
inline constexpr size_t kMaxReadBytes = size_t{8} << 20;

// Opens `path` with `flags` (O_RDONLY; O_RDWR | O_CREAT for a lock file) without ever waiting, as a
// FIFO would make an ordinary opening wait for a writer, and takes only a regular file, looked at on
// the opened descriptor. Returns the descriptor, or -1 with errno when it cannot be opened; throws
// FileError "<shownName>: is a FIFO (named pipe), not a file" (a folder, a device, ...) for anything
// else.
int OpenRegularFile(const std::string& path, int flags, const std::string& shownName);

// Reads a file into lines, without their CR/LF and without a UTF-8 byte-order mark at its start. Throws
// FileError("<name>: cannot open file") when missing, when the path is not a regular file (OpenRegularFile)
// or larger than kMaxReadBytes, and when the last line has no line end (the file was cut short).
std::vector<std::string> ReadLines(const std::string& path);
// The whole text of a file (a byte-order mark at its start skipped), refused as ReadLines refuses it.
std::string ReadFileText(const std::string& path);
// A file's text split into lines as ReadLines splits it.
std::vector<std::string> SplitLines(std::string_view text);

// Why a writer must not replace `path`: empty when nothing is there or it is a regular file (or a link to
// one), else what it is ("is a folder, not a file", "is a device, not a file", a FIFO, a socket).
std::string NotAFileProblem(const std::string& path);

// A file's new content, written whole to a temporary file of its own beside `path` and flushed to
// disk; Commit() renames it over `path`. Staging every output before committing any lets a program
// replace several files together or none of them. Uncommitted, the temporary is removed; the writer
// holds a lock on it while it lives, so that one left by a killed writer is known and removed by the
// next writer of `path` (RemoveAbandonedTemporaries). Throws
// FileError naming the file (`shownName`, else the bare name of `path`) with the system's reason when
// the content cannot be written or the rename fails, and when `path` is something other than a file.
class StagedFile {
 public:
  StagedFile(const std::string& path, std::string_view content, const std::string& shownName = "");
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;
  ~StagedFile();
  void Commit();
  // Gives the staged content the present time as its modification time, so that it is not older than
  // files staged beside it on other threads (readers compare the times of files written together).
  void RenewTime();
  const std::string& Path() const { return path_; }

 private:
  std::string path_, shownName_, temporary_;
  int held_ = -1;  // holds the temporary's lock
};

// Commits `files` in their order, all or none: when a rename fails, the files already replaced get
// their old content back (or are removed when there was none) before the FileError is passed on.
void CommitTogether(const std::vector<StagedFile*>& files);
inline void CommitTogether(std::initializer_list<StagedFile*> files) {
  CommitTogether(std::vector<StagedFile*>(files));
}

// Removes temporaries of `path` that a writer killed before its commit left behind. Only for a writer
// that knows no other writer of `path` is at work (the engine, holding the run lock).
void RemoveStaleTemporaries(const std::string& path);
// A writer locks its temporary just after creating it, and an old content is kept under a temporary's
// name only while files are committed together: unlocked and unchanged for this long, a temporary's
// writer has ended.
inline constexpr std::chrono::seconds kAbandonedTemporaryAge{10};

// Removes the temporaries of `path` whose writer has ended (unlocked and unchanged for `unchangedFor`),
// whoever else writes `path` at the time; every StagedFile does so before it stages its own.
void RemoveAbandonedTemporaries(const std::string& path,
                                std::chrono::seconds unchangedFor = kAbandonedTemporaryAge);

// Stages `content` and commits it at once: a reader never sees half a file and the old file survives
// a failed write.
void WriteFileAtomically(const std::string& path, std::string_view content);

// The bare file name of a path, for messages.
std::string FileNameOf(const std::string& path);

// The next free-form field of `line` from `pos` (blanks around it and one comma before it skipped);
// nullopt at the end of the line, an empty field where a comma starts the line or follows another
// comma (no writer writes one; a reader refuses it rather than skip a value). `pos` moves past the
// field, and stays at the comma of an empty field.
std::optional<std::string_view> NextField(std::string_view line, size_t& pos);

// Line `lineNumber` (1-based) read free-form as exactly `count` numbers. Throws FileError naming the
// file, the line and `what` when the file ends first, a field is not a number, or there are fewer or
// more fields.
std::vector<double> NumbersOfLine(const std::vector<std::string>& lines, int lineNumber,
                                  const std::string& fileName, size_t count, std::string_view what);
// The same into `values[0..count)`, without a vector of its own (one row of a grid).
void ReadNumbersOfLine(const std::vector<std::string>& lines, int lineNumber, const std::string& fileName,
                       double* values, size_t count, std::string_view what);

// Throws FileError naming the first line after `lastLine` that holds anything but blanks: a file holds
// nothing after its last laid-out line, as it holds no line too few.
void RefuseLinesAfter(const std::vector<std::string>& lines, int lastLine, const std::string& fileName);

// The engine's free-form read of one value: line `lineNumber` holds exactly one number, read in single
// precision.
float OnlyNumberOfLine(const std::vector<std::string>& lines, int lineNumber, const std::string& fileName,
                       std::string_view what);

// Free-form reading: numbers one after another, each ended by a blank, a comma or a line end.
class FreeFormReader {
 public:
  explicit FreeFormReader(const std::string& path);  // reads the whole file
  // Next number; throws FileError naming the file, the line and `what` when the file ends first
  // or the next field is not a number.
  double Next(std::string_view what);

 private:
  std::string name_;
  std::vector<std::string> lines_;
  size_t line_ = 0, pos_ = 0;
};

// How a written number must fit its field: at most `width` characters (0: any), a blank in front when
// `blankInFront` (a free-form reader needs it between fields on a line), and readable back by the
// reading program, in single precision when `singlePrecision` (the engine reads it).
struct FieldFit {
  int width = 0;
  bool blankInFront = false;
  bool singlePrecision = false;
};

// Returns `text`, the written form of `value` on line `lineNumber` of `fileName`. Throws FileError
// when the value is not finite or the text does not fit or read back, so no writer writes a file
// that its reader refuses or reads as other numbers.
const std::string& CheckedField(const std::string& fileName, int lineNumber, double value,
                                const std::string& text, const FieldFit& fit);

}  // namespace orvane
