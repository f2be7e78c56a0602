#pragma once
// std::bit_cast where the standard library has it, the compiler's own cast where it does not (the
// WebAssembly build's libc++).
#include <bit>
#include <version>

namespace orvane {

template <typename To, typename From>
constexpr To BitCast(const From& from) noexcept {
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<To>(from);
#else
  return __builtin_bit_cast(To, from);
#endif
}

}  // namespace orvane
