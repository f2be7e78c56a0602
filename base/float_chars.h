#pragma once
// Floating-point to_chars/from_chars for every number text of the system. Where the standard library
// has them (the native build) these are std::to_chars/std::from_chars themselves; where it declares but
// lacks them (the WebAssembly build's libc++) the C library's exact printf and strtod produce the same
// characters. The C-library path is also built natively, so that the tests compare it with the standard.
#include <charconv>
#include <system_error>
#include <version>

namespace orvane {

namespace c_library_chars {
std::to_chars_result ToChars(char* first, char* last, double value);  // shortest round trip
std::to_chars_result ToChars(char* first, char* last, float value);
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format);
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision);
std::from_chars_result FromChars(const char* first, const char* last, double& value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);
}  // namespace c_library_chars

#if defined(__cpp_lib_to_chars)
inline std::to_chars_result ToChars(char* first, char* last, double value) {
  return std::to_chars(first, last, value);
}
inline std::to_chars_result ToChars(char* first, char* last, float value) {
  return std::to_chars(first, last, value);
}
inline std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format) {
  return std::to_chars(first, last, value, format);
}
inline std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format,
                                    int precision) {
  return std::to_chars(first, last, value, format, precision);
}
inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}
inline std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}
#else
using c_library_chars::FromChars;
using c_library_chars::ToChars;
#endif

}  // namespace orvane
