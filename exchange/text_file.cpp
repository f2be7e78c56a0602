/*
 * Turns files into lines and text back into files. ReadLines reads a whole file in binary and
 * SplitLines cuts it at LF, dropping one trailing CR per line, so CRLF and LF files give the same
 * lines. StagedFile writes the content to a uniquely named temporary beside the target and flushes
 * it; Commit renames it over the target, and the destructor removes a temporary that was never
 * committed. FirstNumberOfLine parses the first field of one line, while FreeFormReader walks
 * fields across lines and keeps its place between calls.
 */
#include "text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "file_error.h"
#include "number_text.h"

namespace orvane {

std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

std::vector<std::string> ReadLines(const std::string& path) {
  // Binary mode leaves CR bytes in the text, so SplitLines strips them the same way whatever the
  // platform.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FileError(FileNameOf(path) + ": cannot open file");
  std::stringstream buffer;
  buffer << in.rdbuf();
  // Only a hard read error is refused; an empty file reads fine and yields no lines.
  if (in.bad()) throw FileError(FileNameOf(path) + ": cannot read file");
  return SplitLines(buffer.str());
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // A final LF adds no trailing empty line: "a\nb\n" gives {"a","b"}, while "a\n\nb" keeps the
  // empty middle line.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    // Only one CR is dropped, so "x\r\r" stays "x\r".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

StagedFile::StagedFile(const std::string& path, std::string_view content)
    : path_(path), temporary_(path + ".tmp-XXXXXX") {
  // A name of its own for every writer, so two programs writing the same file never share a temporary.
  const int fd = mkstemp(temporary_.data());
  if (fd < 0) {
    temporary_.clear();
    throw FileError(FileNameOf(path) + ": cannot create file (" + std::strerror(errno) + ")");
  }
  // mkstemp creates the file with mode 0600; fchmod widens it to 0644. If fchmod fails, the write
  // loop is skipped and the whole write fails.
  bool written = fchmod(fd, 0644) == 0;
  for (size_t done = 0; written && done < content.size();) {
    const ssize_t n = write(fd, content.data() + done, content.size() - done);
    // An interrupted write is retried. A zero return counts as failure, so the loop cannot spin
    // forever.
    if (n < 0 && errno == EINTR) continue;
    written = n > 0;
    if (written) done += static_cast<size_t>(n);
  }
  // errno is saved before fsync and close can change it, so a failed write reports its own error.
  const int writeError = errno;
  // fsync runs only if every byte went out. close runs in every case, so the descriptor is
  // released even after a failure.
  written = written && fsync(fd) == 0;
  written = close(fd) == 0 && written;
  if (!written) {
    std::remove(temporary_.c_str());
    temporary_.clear();
    throw FileError(FileNameOf(path) + ": cannot write file (" +
                    std::strerror(writeError ? writeError : errno) + ")");
  }
}

StagedFile::~StagedFile() {
  if (!temporary_.empty()) std::remove(temporary_.c_str());
}

void StagedFile::Commit() {
  // The temporary sits beside path_, so the rename replaces the target in a single step.
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
    const int error = errno;
    throw FileError(FileNameOf(path_) + ": cannot replace file (" + std::strerror(error) + ")");
  }
  // Cleared only after success, so the destructor does not try to remove a name that no longer
  // exists. After a failed rename, the destructor removes the temporary.
  temporary_.clear();
}

void WriteFileAtomically(const std::string& path, std::string_view content) {
  // Because the StagedFile is a temporary object, a throwing Commit still runs its destructor,
  // which removes the staged file.
  StagedFile(path, content).Commit();
}

float FirstNumberOfLine(const std::vector<std::string>& lines, int lineNumber, const std::string& fileName,
                        std::string_view what) {
  // lineNumber is 1-based; a line past the end is reported as the file ending there.
  if (lineNumber > static_cast<int>(lines.size()))
    throw FileError(fileName, lineNumber, "the file ends where " + std::string(what) + " was expected");
  const std::string_view line = lines[lineNumber - 1];
  const size_t start = line.find_first_not_of(" \t");
  // The field runs to the first blank, tab or comma. An all-blank line hands ParseNumberFloat an
  // empty field.
  const size_t end = start == std::string_view::npos ? start : line.find_first_of(" \t,", start);
  const std::string_view field = start == std::string_view::npos ? "" : line.substr(start, end - start);
  const auto value = ParseNumberFloat(field);
  if (!value)
    throw FileError(fileName, lineNumber,
                    "expected " + std::string(what) + ", found '" + std::string(field) + "'");
  return *value;
}

FreeFormReader::FreeFormReader(const std::string& path) : name_(FileNameOf(path)), lines_(ReadLines(path)) {}

// line_ and pos_ persist between calls, so each call resumes right after the previous field.
double FreeFormReader::Next(std::string_view what) {
  for (;;) {
    if (line_ >= lines_.size())
      throw FileError(name_, static_cast<int>(lines_.size()) + 1,
                      "the file ends where " + std::string(what) + " was expected");
    const std::string& line = lines_[line_];
    while (pos_ < line.size() && (line[pos_] == ' ' || line[pos_] == '\t')) ++pos_;
    // Only one comma is skipped per call. In "1,,2" the second call stops at the second comma and
    // reads an empty field.
    if (pos_ < line.size() && line[pos_] == ',') ++pos_;  // an empty field before a comma is skipped
    while (pos_ < line.size() && (line[pos_] == ' ' || line[pos_] == '\t')) ++pos_;
    // When a line is used up, reading moves to the next one, so blank lines are passed over.
    if (pos_ >= line.size()) {
      ++line_;
      pos_ = 0;
      continue;
    }
    size_t end = pos_;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != ',') ++end;
    const std::string_view field = std::string_view(line).substr(pos_, end - pos_);
    pos_ = end;
    if (auto value = ParseNumber(field)) return *value;
    // line_ is 0-based, while messages count lines from 1.
    throw FileError(name_, static_cast<int>(line_) + 1,
                    "expected " + std::string(what) + ", found '" + std::string(field) + "'");
  }
}

}  // namespace orvane
