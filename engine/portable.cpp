/*
 * Turns floats into text and text into floats or doubles, with results in the style of the
 * standard charconv functions. The public functions forward to the standard library where its
 * feature macro is defined, and otherwise to the fallback versions built on snprintf, strtof and
 * strtod. On the way out, the fallback tries growing precision until the text reads back as the
 * same float, then copies it into the caller's range. On the way in, it first finds where the
 * number ends, then converts just that stretch.
 */
#include "platform/portable.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace tav::portable {

namespace fallback {

namespace {
// A float's shortest round trip never needs more digits than this.
constexpr int float_digits = 9;
// The smallest float, 2^-149, reads back from 45 decimals; past that there is nothing to add.
constexpr int most_fixed_decimals = 150;

std::to_chars_result put(char* first, char* last, const std::string& text) {
  // Checked before the copy, so a range that is too short is left unwritten. No terminating zero
  // is added on success; the returned pointer marks the end.
  if (static_cast<std::size_t>(last - first) < text.size()) {
    return {last, std::errc::value_too_large};
  }
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc{}};
}

std::string special(float value) {
  if (std::isnan(value)) {
    return std::signbit(value) ? "-nan" : "nan";
  }
  return value < 0 ? "-inf" : "inf";
}

/// The fewest significant digits that read back as `value`, in %e form.
std::string shortest_e(float value) {
  std::string text(32, '\0');
  for (int digits = 1; digits <= float_digits; ++digits) {
    // %e prints one digit before the point, hence digits - 1. 0.1F stops at once with 1e-01, while
    // 16777216 needs eight digits: 1.6777216e+07.
    const int n = std::snprintf(text.data(), text.size(), "%.*e", digits - 1, static_cast<double>(value));
    if (std::strtof(text.c_str(), nullptr) == value || digits == float_digits) {
      text.resize(static_cast<std::size_t>(n));
      break;
    }
  }
  return text;
}

/// Where a decimal number (sign, digits, point, exponent) or inf/nan ends in
/// [first, last), as std::from_chars reads it; first when there is none.
const char* number_end(const char* first, const char* last) {
  const char* p = first;
  if (p != last && *p == '-') {
    ++p;
  }
  const auto rest = static_cast<std::size_t>(last - p);
  const auto word = [&](const char* w) {
    const std::size_t n = std::strlen(w);
    if (rest < n) {
      return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
      // Setting bit 0x20 lowers an ASCII letter, so INF and Inf match too; w must be given in
      // lower case.
      if ((p[i] | 0x20) != w[i]) {
        return false;
      }
    }
    return true;
  };
  // Tried before the short form, which would also match and leave "inity" unread.
  if (word("infinity")) {
    return p + 8;
  }
  if (word("inf")) {
    return p + 3;
  }
  if (word("nan")) {
    return p + 3; // a "nan(chars)" tail is not needed by anything we read
  }
  const auto digit = [&](const char* q) { return q != last && *q >= '0' && *q <= '9'; };
  bool any = false;
  while (digit(p)) {
    ++p, any = true;
  }
  if (p != last && *p == '.') {
    ++p;
    while (digit(p)) {
      ++p, any = true;
    }
  }
  if (!any) {
    return first;
  }
  // An exponent counts only when a digit follows: "2em" and "2e+" both end right after the 2.
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) {
      ++q;
    }
    if (digit(q)) {
      while (digit(q)) {
        ++q;
      }
      p = q;
    }
  }
  return p;
}

template <class T> std::from_chars_result read(const char* first, const char* last, T& value) {
  const char* end = number_end(first, last);
  if (end == first) {
    return {first, std::errc::invalid_argument};
  }
  // The copy gives strtof and strtod a terminator and keeps them within the number found: from
  // "0x10" they see only the 0.
  const std::string text(first, end);
  errno = 0;
  char* stop = nullptr;
  T read_value{};
  // Reading a float through strtod and narrowing it would round twice.
  if constexpr (std::is_same_v<T, float>) {
    read_value = std::strtof(text.c_str(), &stop);
  } else {
    read_value = std::strtod(text.c_str(), &stop);
  }
  // ERANGE may also come with a tiny but nonzero result, which is kept. On either error value
  // stays as it was.
  if (errno == ERANGE && (std::isinf(read_value) || read_value == 0)) {
    return {end, std::errc::result_out_of_range};
  }
  value = read_value;
  return {end, std::errc{}};
}
} // namespace

std::to_chars_result to_chars(char* first, char* last, float value) {
  if (!std::isfinite(value)) {
    return put(first, last, special(value));
  }
  return put(first, last, shortest_e(value));
}

std::to_chars_result to_chars_fixed(char* first, char* last, float value) {
  if (!std::isfinite(value)) {
    return put(first, last, special(value));
  }
  // As the standard has it: printf's %f with the fewest decimals that read
  // back as `value`, so a large float prints its exact whole digits.
  std::string text(64, '\0');
  for (int decimals = 0;; ++decimals) {
    const int n = std::snprintf(text.data(), text.size(), "%.*f", decimals, static_cast<double>(value));
    text.resize(static_cast<std::size_t>(n));
    if (std::strtof(text.c_str(), nullptr) == value || decimals >= most_fixed_decimals) {
      break;
    }
    // The text was cut to the printed length, so it must grow again before the next try: 64 covers
    // sign, 39 whole digits, point and terminator.
    text.resize(64 + static_cast<std::size_t>(decimals));
  }
  return put(first, last, text);
}

std::from_chars_result from_chars(const char* first, const char* last, double& value) {
  return read(first, last, value);
}

std::from_chars_result from_chars(const char* first, const char* last, float& value) {
  return read(first, last, value);
}

} // namespace fallback

#if defined(__cpp_lib_to_chars)
std::to_chars_result to_chars(char* first, char* last, float value) {
  // The library picks the shorter of plain and exponent form, so 100 is written as 100 here and as
  // 1e+02 by the fallback.
  return std::to_chars(first, last, value);
}
std::to_chars_result to_chars_fixed(char* first, char* last, float value) {
  return std::to_chars(first, last, value, std::chars_format::fixed);
}
std::from_chars_result from_chars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}
std::from_chars_result from_chars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}
#else
std::to_chars_result to_chars(char* first, char* last, float value) {
  return fallback::to_chars(first, last, value);
}
std::to_chars_result to_chars_fixed(char* first, char* last, float value) {
  return fallback::to_chars_fixed(first, last, value);
}
std::from_chars_result from_chars(const char* first, const char* last, double& value) {
  return fallback::from_chars(first, last, value);
}
std::from_chars_result from_chars(const char* first, const char* last, float& value) {
  return fallback::from_chars(first, last, value);
}
#endif

} // namespace tav::portable
