/*
 * Formats a FileError message naming the file and line in the current language.
 */
#include "file_error.h"

#include "language.h"
namespace orvane {

FileError::FileError(const std::string& file, int line, const std::string& what)
    : std::runtime_error(
          Text({"{1} の {2} 行目: {3}", "{1}, line {2}: {3}"}, {file, std::to_string(line), what})) {}

}  // namespace orvane
