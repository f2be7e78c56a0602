/*
 * Reads and writes the exchange files as whole texts. Reading opens only regular files without
 * waiting, loads at most kMaxReadBytes, drops a leading byte-order mark and refuses a text whose
 * last line has no line end. SplitLines then cuts the text into lines, and NextField walks each
 * line's blank- or comma-separated fields for the line readers, FreeFormReader and CheckedField.
 * Writing goes through StagedFile: the content is written, flushed and locked in a temporary
 * beside the target, then renamed over it by Commit. CommitTogether keeps each old content under a
 * temporary name so that a failed rename can put the earlier files back, and each new staging
 * first removes temporaries whose writer has ended.
 */
#include "text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>

#include "file_error.h"
#include "float_chars.h"
#include "language.h"
#include "number_text.h"

namespace orvane {

namespace {
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// What a reader found in place of what it expected; {1} is what it expected.
constexpr Bilingual kExpectedFound{"{1}のはずが '{2}' です", "expected {1}, found '{2}'"};
// Thrown by ReadNumbersOfLine and FreeFormReader::Next when the lines run out before the value
// `what`.
constexpr Bilingual kEndsEarly{"{1}があるはずの所でファイルが終わっています。ファイルが途中で切れています",
                               "the file ends where {1} was expected"};
}  // namespace

// For "data/Result.dat" this gives "Result.dat"; a path ending in a separator gives an empty name.
std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

std::vector<std::string> ReadLines(const std::string& path) { return SplitLines(ReadFileText(path)); }

namespace {

// What a file system object that is not a regular file is, for a message; empty for a regular file.
std::string KindProblem(mode_t mode) {
  // The empty string is the "no problem" answer that OpenRegularFile, NotAFileProblem and
  // RefuseNonFile test for.
  if (S_ISREG(mode)) return "";
  if (S_ISDIR(mode)) return std::string(Text({"ファイルではなくフォルダです", "is a folder, not a file"}));
  if (S_ISCHR(mode) || S_ISBLK(mode))
    return std::string(Text({"ファイルではなくデバイスです", "is a device, not a file"}));
  if (S_ISFIFO(mode))
    return std::string(
        Text({"ファイルではなく FIFO（名前付きパイプ）です", "is a FIFO (named pipe), not a file"}));
  if (S_ISSOCK(mode)) return std::string(Text({"ファイルではなくソケットです", "is a socket, not a file"}));
  return std::string(Text({"ファイルではありません", "is not a file"}));
}

// Used both when the reported size is over the limit and when a file grows past it while being
// read.
FileError TooLarge(const std::string& shownName) {
  return FileError(Text({"{1}: {2} バイトより大きく、Orvane が読むどのファイルよりも大きいので、読みません",
                         "{1}: is larger than {2} bytes, larger than any file Orvane reads; it is not read"},
                        {shownName, std::to_string(kMaxReadBytes)}));
}

}  // namespace

int OpenRegularFile(const std::string& path, int flags, const std::string& shownName) {
  // O_NONBLOCK makes opening a FIFO return at once instead of waiting for a writer; the mode 0644
  // matters only when `flags` holds O_CREAT.
  const int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  struct stat status {};
  // The kind is taken from the opened descriptor, so the object checked is the one that is then
  // read or written; a failing fstat is reported with the system's reason.
  const std::string problem = fstat(fd, &status) != 0 ? std::strerror(errno) : KindProblem(status.st_mode);
  if (!problem.empty()) {
    close(fd);
    throw FileError(Text({"{1}: {2}", "{1}: {2}"}, {shownName, problem}));
  }
  // Blocking is restored so that later reads and writes on the regular file behave as usual.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::string ReadFileText(const std::string& path) {
  const std::string name = FileNameOf(path);
  const int fd = OpenRegularFile(path, O_RDONLY, name);
  if (fd < 0) throw FileError(Text({"{1}: ファイルを開けません", "{1}: cannot open file"}, {name}));
  struct stat status {};
  // When fstat fails, `status` stays zeroed, so the size check passes and the buffer starts at one
  // byte and grows in the loop.
  if (fstat(fd, &status) == 0 && status.st_size > static_cast<off_t>(kMaxReadBytes)) {
    close(fd);
    throw TooLarge(name);
  }
  // Read up to one byte past the limit: a file that grows while it is read stops there too.
  std::string text(static_cast<size_t>(std::max<off_t>(status.st_size, 0)) + 1, '\0');
  size_t done = 0;
  int readError = 0;
  for (;;) {
    // The buffer doubles up to kMaxReadBytes + 1: from a size of 0 it goes 1, 2, 4, and so on;
    // once full at that cap, the next line stops reading.
    if (done == text.size()) text.resize(std::min(2 * text.size(), kMaxReadBytes + 1));
    if (done == text.size()) break;
    const ssize_t n = read(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) readError = errno;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
  if (readError != 0) throw FileError(Text({"{1}: ファイルを読めません", "{1}: cannot read file"}, {name}));
  // `done` can exceed the limit only by reaching kMaxReadBytes + 1, that is, the file grew past it
  // while being read.
  if (done > kMaxReadBytes) throw TooLarge(name);
  text.resize(done);
  // A spreadsheet's or editor's "UTF-8 with BOM" marks the encoding only; no line starts with it.
  if (text.starts_with(kByteOrderMark)) text.erase(0, kByteOrderMark.size());
  const size_t lastLineEnd = text.rfind('\n');
  if (!text.empty() && lastLineEnd != text.size() - 1) {
    // A file cut inside its last line may have lost digits of its last number ("5.1262E-0").
    const int lastLine = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    throw FileError(name, lastLine,
                    std::string(Text({"行末の改行がありません。ファイルが途中で切れています",
                                      "the line has no line end: the file is cut short"})));
  }
  return text;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // A final '\n' adds no empty line, and only one '\r' is dropped per line: "a\r\n\r\nb\n" gives
  // "a", "" and "b".
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

namespace {
// mkstemp and mkostemp replace the six X's in place, which is why ForEachTemporaryOf matches the
// prefix plus six characters.
constexpr std::string_view kTemporarySuffix = ".tmp-XXXXXX";

// A writer holds a lock on its temporary for as long as the temporary lives: the kernel drops it when
// the writer ends, however it ends, so an unlocked temporary has lost its writer.
bool LockWhole(int fd) {
  // With l_start and l_len left zero the lock covers the whole file. F_OFD_SETLK ties it to the
  // open file description rather than the process and returns at once instead of waiting when it
  // is taken.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Calls `found` with each temporary of `path` in its folder (the name followed by ".tmp-" and six
// characters).
template <typename Found>
void ForEachTemporaryOf(const std::string& path, Found&& found) {
  const std::filesystem::path target(path);
  const std::string prefix = target.filename().string() + ".tmp-";
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    // For "out/Result.dat" the prefix is "Result.dat.tmp-", so "Result.dat.tmp-a1B2c3" matches and
    // "Result.dat.tmp-1" does not.
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) found(entry.path());
  }
}

}  // namespace

std::string NotAFileProblem(const std::string& path) {
  struct stat status {};
  // stat follows links, so a link to a file counts as a file; a path where nothing exists gives no
  // problem, since it will be created.
  if (stat(path.c_str(), &status) != 0) return "";
  return KindProblem(status.st_mode);
}

namespace {
void RefuseNonFile(const std::string& path, const std::string& shownName) {
  const std::string problem = NotAFileProblem(path);
  if (!problem.empty())
    throw FileError(Text({"{1}: {2}。置き換えるのはファイルだけです", "{1}: {2}; only a file is replaced"},
                         {shownName, problem}));
}
}  // namespace

// The steps run in order: refuse a non-file, clear abandoned temporaries, create, lock, write,
// flush, close. A constructor that throws runs no destructor, so each failure path removes the
// temporary itself.
StagedFile::StagedFile(const std::string& path, std::string_view content, const std::string& shownName)
    : path_(path),
      shownName_(shownName.empty() ? FileNameOf(path) : shownName),
      temporary_(path + std::string(kTemporarySuffix)) {
  RefuseNonFile(path_, shownName_);
  RemoveAbandonedTemporaries(path_);
  // A name of its own for every writer, so two programs writing the same file never share a temporary.
  const int fd = mkostemp(temporary_.data(), O_CLOEXEC);
  if (fd < 0) {
    // Cleared so that no later step removes a name this writer never created.
    temporary_.clear();
    throw FileError(Text({"{1}: ファイルを作れません（{2}）", "{1}: cannot create file ({2})"},
                         {shownName_, std::strerror(errno)}));
  }
  // The duplicate in `held_` keeps the lock after `fd` is closed below, until Commit or the
  // destructor closes it. When locking fails, `held_` stays -1 and the temporary is left unlocked.
  if (LockWhole(fd)) held_ = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  // mkostemp creates the file readable by its owner only; 0644 gives the replaced file ordinary
  // permissions.
  bool written = fchmod(fd, 0644) == 0;
  int writeError = written ? 0 : errno;
  for (size_t done = 0; written && done < content.size();) {
    const ssize_t n = write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that returns 0 is taken as a full disk (ENOSPC).
    if (n <= 0) writeError = n < 0 ? errno : ENOSPC;
    written = n > 0;
    if (written) done += static_cast<size_t>(n);
  }
  // The content is flushed before the rename, so the renamed file never holds unwritten data. An
  // error from close counts only when nothing failed before.
  if (written && fsync(fd) != 0) written = false, writeError = errno;
  if (close(fd) != 0 && written) written = false, writeError = errno;
  if (!written) {
    std::remove(temporary_.c_str());
    temporary_.clear();
    if (held_ >= 0) close(held_);
    throw FileError(Text({"{1}: ファイルに書き込めません（{2}）", "{1}: cannot write file ({2})"},
                         {shownName_, std::strerror(writeError ? writeError : EIO)}));
  }
}

void StagedFile::RenewTime() {
  // A null time list sets both access and modification time to now.
  if (utimensat(AT_FDCWD, temporary_.c_str(), nullptr, 0) != 0)
    throw FileError(
        Text({"{1}: ファイルの時刻を設定できません（{2}）", "{1}: cannot set the file's time ({2})"},
             {shownName_, std::strerror(errno)}));
}

StagedFile::~StagedFile() {
  // A committed file has an empty `temporary_`, so only an uncommitted temporary is removed.
  if (!temporary_.empty()) std::remove(temporary_.c_str());
  if (held_ >= 0) close(held_);
}

void StagedFile::Commit() {
  RefuseNonFile(path_, shownName_);  // something else may have been put there since
  // When the rename fails, the temporary stays in place and the destructor removes it.
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
    const int error = errno;
    throw FileError(Text({"{1}: ファイルを置き換えられません（{2}）", "{1}: cannot replace file ({2})"},
                         {shownName_, std::strerror(error)}));
  }
  // Cleared so the destructor does not remove `path_`, which now carries the temporary's content.
  temporary_.clear();
  if (held_ >= 0) close(held_);
  held_ = -1;
}

namespace {

constexpr Bilingual kCannotKeep{"{1}: 元のファイルを残せません（{2}）",
                                "{1}: cannot keep the old file ({2})"};

// A second name for the present content of `path` (a hard link, else a copy), so that it can be put
// back; empty when there is no such file. The name is one of the file's temporaries.
std::string KeepOldContent(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return "";  // nothing to keep, or a rename will fail
  std::string keep = path + std::string(kTemporarySuffix);
  // mkstemp only reserves a unique name. The file is closed and removed again because link refuses
  // a name that exists.
  const int fd = mkstemp(keep.data());
  if (fd < 0) throw FileError(Text(kCannotKeep, {FileNameOf(path), std::strerror(errno)}));
  close(fd);
  std::remove(keep.c_str());
  // The hard link shares the old content. Renaming the temporary over `path` only replaces the
  // directory entry, so the link still holds that content. The copy serves where a link cannot be
  // made.
  if (link(path.c_str(), keep.c_str()) != 0 &&
      !std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing, error))
    throw FileError(Text(kCannotKeep, {FileNameOf(path), error.message()}));
  return keep;
}

}  // namespace

void CommitTogether(const std::vector<StagedFile*>& files) {
  std::vector<std::pair<StagedFile*, std::string>> committed;  // with the name of its old content
  try {
    for (StagedFile* file : files) {
      // When KeepOldContent throws, nothing has been touched for this file, and the outer handler
      // restores the earlier ones.
      const std::string old = KeepOldContent(file->Path());
      try {
        file->Commit();
      } catch (const FileError&) {
        if (!old.empty()) std::remove(old.c_str());  // the file itself was not touched
        throw;
      }
      committed.emplace_back(file, old);
    }
  } catch (const FileError&) {
    // Each replaced file gets its kept content renamed back, or is removed when there was none;
    // the results of these calls are not checked.
    for (const auto& [file, old] : committed) {
      if (old.empty())
        std::remove(file->Path().c_str());
      else
        std::rename(old.c_str(), file->Path().c_str());
    }
    throw;
  }
  // After every commit succeeds, the kept old contents are no longer needed and are removed.
  for (const auto& entry : committed)
    if (!entry.second.empty()) std::remove(entry.second.c_str());
}

void RemoveStaleTemporaries(const std::string& path) {
  // No lock or age is checked here: every regular file matching the temporary pattern is removed.
  ForEachTemporaryOf(path, [](const std::filesystem::path& temporary) {
    std::error_code error;
    if (std::filesystem::is_regular_file(temporary, error)) std::filesystem::remove(temporary, error);
  });
}

void RemoveAbandonedTemporaries(const std::string& path, std::chrono::seconds unchangedFor) {
  ForEachTemporaryOf(path, [&](const std::filesystem::path& temporary) {
    // O_NOFOLLOW refuses a link with a temporary's name, and O_NONBLOCK keeps a FIFO from blocking
    // the open. With the default 10 s, a temporary left unlocked and unchanged for 12 s is
    // removed, while a live writer's lock makes LockWhole fail. Closing `fd` afterwards drops the
    // lock taken here.
    const int fd = open(temporary.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    struct stat status {};
    // Removed while locked here, so a writer that is still at work never loses its temporary.
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
        std::time(nullptr) - status.st_ctime >= unchangedFor.count() && LockWhole(fd))
      unlink(temporary.c_str());
    close(fd);
  });
}

void WriteFileAtomically(const std::string& path, std::string_view content) {
  // When Commit throws, the unnamed StagedFile is still destroyed at the end of the statement, and
  // its destructor removes the temporary.
  StagedFile(path, content).Commit();
}

std::optional<std::string_view> NextField(std::string_view line, size_t& pos) {
  const auto blank = [&](size_t i) { return i < line.size() && (line[i] == ' ' || line[i] == '\t'); };
  // `first` is taken before blanks are skipped, so " ,3" also gives an empty first field.
  const bool first = pos == 0;
  while (blank(pos)) ++pos;
  // For "1.5, 2": the first call gives "1.5" with pos 3, the second skips ", " and gives "2" with
  // pos 6, and the third returns nullopt. A trailing comma, as in "1,", also ends in nullopt and
  // is accepted.
  if (pos == line.size()) return std::nullopt;
  // One comma ends the field before it; a comma at the start of the line or after another one ends an
  // empty field, which holds no number.
  if (line[pos] == ',') {
    if (first) return std::string_view();
    ++pos;
    while (blank(pos)) ++pos;
    if (pos == line.size()) return std::nullopt;
    if (line[pos] == ',') return std::string_view();
  }
  size_t end = pos;
  while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != ',') ++end;
  const std::string_view field = line.substr(pos, end - pos);
  pos = end;
  return field;
}

namespace {
// `pos` is the 0-based index of the comma that NextField stopped at; the message shows it as a
// 1-based column.
FileError EmptyField(const std::string& fileName, int lineNumber, std::string_view what, size_t pos) {
  return FileError(
      fileName, lineNumber,
      Text({"{1}のはずが、{2} 桁目に空の欄（前に値のないコンマ）があります",
            "expected {1}, found an empty field at column {2} (a comma with no value before it)"},
           {what, std::to_string(pos + 1)}));
}
}  // namespace

void ReadNumbersOfLine(const std::vector<std::string>& lines, int lineNumber, const std::string& fileName,
                       double* values, size_t count, std::string_view what) {
  // `lineNumber` is 1-based, so a value beyond `lines.size()` means the file ended first.
  if (lineNumber > static_cast<int>(lines.size()))
    throw FileError(fileName, lineNumber, Text(kEndsEarly, {what}));
  const std::string_view line = lines[lineNumber - 1];
  size_t found = 0, pos = 0;
  for (std::optional<std::string_view> field = NextField(line, pos); field; field = NextField(line, pos)) {
    if (field->empty()) throw EmptyField(fileName, lineNumber, what, pos);
    // The extra field is refused before it is parsed, so the message shows it as the surplus,
    // whatever it holds.
    if (found == count)
      throw FileError(
          fileName, lineNumber,
          Text({"{1}だけのはずが、その後に '{2}' があります", "expected only {1}, found more: '{2}'"},
               {what, *field}));
    const auto value = ParseNumber(*field);
    if (!value) throw FileError(fileName, lineNumber, Text(kExpectedFound, {what, *field}));
    values[found++] = *value;
  }
  // With no fields at all the message quotes the whole line; otherwise it gives how many numbers
  // were found.
  if (found < count)
    throw FileError(fileName, lineNumber,
                    found == 0 ? Text(kExpectedFound, {what, line})
                               : Text({"{1}のはずが {2} 個しかありません", "expected {1}, found only {2}"},
                                      {what, std::to_string(found)}));
}

std::vector<double> NumbersOfLine(const std::vector<std::string>& lines, int lineNumber,
                                  const std::string& fileName, size_t count, std::string_view what) {
  std::vector<double> values(count);
  ReadNumbersOfLine(lines, lineNumber, fileName, values.data(), count, what);
  return values;
}

void RefuseLinesAfter(const std::vector<std::string>& lines, int lastLine, const std::string& fileName) {
  // Read as a 0-based index, `lastLine` is the first line after it. Lines of only blanks and tabs
  // pass, and a longer line is quoted as its first 40 characters followed by "...".
  for (size_t i = static_cast<size_t>(lastLine); i < lines.size(); ++i)
    if (lines[i].find_first_not_of(" \t") != std::string::npos)
      throw FileError(
          fileName, static_cast<int>(i) + 1,
          Text({"ファイルは {1} 行目で終わるはずが、'{2}' があります",
                "expected the file to end after line {1}, found '{2}'"},
               {std::to_string(lastLine), lines[i].substr(0, 40) + (lines[i].size() > 40 ? "..." : "")}));
}

float OnlyNumberOfLine(const std::vector<std::string>& lines, int lineNumber, const std::string& fileName,
                       std::string_view what) {
  // The first call checks that the line holds exactly one valid number. The field is then parsed
  // again straight into single precision, so the text is not rounded twice through double.
  NumbersOfLine(lines, lineNumber, fileName, 1, what);
  size_t pos = 0;
  const std::string_view field = NextField(lines[lineNumber - 1], pos).value();
  const auto value = ParseNumberFloat(field);
  if (!value) throw FileError(fileName, lineNumber, Text(kExpectedFound, {what, field}));
  return *value;
}

// The whole file is read and refused here, so FreeFormReader::Next deals only with fields.
FreeFormReader::FreeFormReader(const std::string& path) : name_(FileNameOf(path)), lines_(ReadLines(path)) {}

double FreeFormReader::Next(std::string_view what) {
  for (;;) {
    // The end of the file is reported at one past the last line.
    if (line_ >= lines_.size())
      throw FileError(name_, static_cast<int>(lines_.size()) + 1, Text(kEndsEarly, {what}));
    const std::optional<std::string_view> field = NextField(lines_[line_], pos_);
    // An exhausted line, whether blank or past its last field, moves the reader to the start of
    // the next line.
    if (!field) {
      ++line_;
      pos_ = 0;
      continue;
    }
    if (field->empty()) throw EmptyField(name_, static_cast<int>(line_) + 1, what, pos_);
    if (auto value = ParseNumber(*field)) return *value;
    throw FileError(name_, static_cast<int>(line_) + 1, Text(kExpectedFound, {what, *field}));
  }
}

namespace {
// The value for a message, as short as it was held: a single-precision value as single precision.
std::string ValueText(double value) {
  // A value that is exactly a float is printed through the float overload of ToChars; any other
  // value, or one that is not finite, goes through FormatShortest.
  const float single = static_cast<float>(value);
  if (!std::isfinite(value) || static_cast<double>(single) != value) return FormatShortest(value);
  char text[32];
  return std::string(text, ToChars(text, text + sizeof text, single).ptr);
}
}  // namespace

// The first failing check is reported, in this order: not finite, wider than `width`, no leading
// blank, does not read back. For example, with width 8, "12345.678" (9 characters) fails the width
// check. The returned reference is the caller's `text`.
const std::string& CheckedField(const std::string& fileName, int lineNumber, double value,
                                const std::string& text, const FieldFit& fit) {
  std::string problem;
  const std::string width = std::to_string(fit.width);
  if (!std::isfinite(value))
    problem = Text({"有限の数ではありません", "it is not a finite number"});
  else if (fit.width > 0 && static_cast<int>(text.size()) > fit.width)
    problem = Text({"'{1}' は {2} 桁の欄に入りません", "its text '{1}' is wider than its {2} columns"},
                   {text, width});
  else if (fit.blankInFront && (text.empty() || text.front() != ' '))
    problem = Text({"'{1}' が {2} 桁の欄を埋め、前の値とつながってしまいます",
                    "its text '{1}' fills its {2} columns and would run into the value before it"},
                   {text, width});
  else if (fit.singlePrecision ? !ParseNumberFloat(text) : !ParseNumber(text))
    problem =
        Text({"'{1}' は数として読み戻せません", "its text '{1}' does not read back as a number"}, {text});
  if (!problem.empty())
    throw FileError(
        fileName, lineNumber,
        Text(
            {"値 {1} を書けません: {2}。何も書いていません。条件が極端でないか確かめてください",
             "cannot write the value {1}: {2}; nothing was written. Check the conditions for extreme values"},
            {ValueText(value), problem}));
  return text;
}

}  // namespace orvane
