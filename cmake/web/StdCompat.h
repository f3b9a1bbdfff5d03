#pragma once
// What the browser tool chain's older standard library lacks of C++20 and the code uses: std::bit_cast and
// from_chars for floating point. Included ahead of every file of the web build only.
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace std {

#ifndef __cpp_lib_bit_cast
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

namespace web_compat {
// The page's C library always runs in the "C" locale, so strtod reads what from_chars reads, once the forms
// from_chars refuses (leading space, '+', hexadecimal) are refused first.
template <class T>
from_chars_result FloatFromChars(const char* first, const char* last, T& value) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  if (p == last || *p == '+' || *p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v' ||
      (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')))
    return {first, errc::invalid_argument};
  const string text(first, last);
  char* end = nullptr;
  errno = 0;
  T v{};
  if constexpr (is_same_v<T, float>) {
    v = strtof(text.c_str(), &end);
  } else {
    v = strtod(text.c_str(), &end);
  }
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, errc::result_out_of_range};
  value = v;
  return {stop, errc()};
}
}  // namespace web_compat

inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return web_compat::FloatFromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return web_compat::FloatFromChars(first, last, value);
}

}  // namespace std
