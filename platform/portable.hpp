#pragma once
// What C++20 gives and some standard libraries still lack, in one place: the
// library of the browser build (emscripten's libc++) has no <coroutine>, no
// std::bit_cast and no floating-point to_chars/from_chars. Code uses these
// names instead of the std ones; where the library has them, they are the
// std ones.

#include <charconv>
#include <cstdint>
#include <version>

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
#endif
#if defined(__cpp_lib_bit_cast)
#include <bit>
#endif

namespace tav::portable {

#if __has_include(<coroutine>)
using std::coroutine_handle;
using std::suspend_always;
#else
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
#endif

template <class To, class From> constexpr To bit_cast(const From& from) noexcept {
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<To>(from);
#else
  return __builtin_bit_cast(To, from);
#endif
}

/// The shortest text that reads back as `value`, as std::to_chars(first, last, value).
std::to_chars_result to_chars(char* first, char* last, float value);
/// The same digits in fixed notation, as std::to_chars(first, last, value, std::chars_format::fixed).
std::to_chars_result to_chars_fixed(char* first, char* last, float value);
/// Decimal text (no leading '+' or space) as std::from_chars with chars_format::general.
std::from_chars_result from_chars(const char* first, const char* last, double& value);
std::from_chars_result from_chars(const char* first, const char* last, float& value);

/// Our own versions, used where the library has none; built everywhere so
/// that tests hold them to the library's answers.
namespace fallback {
std::to_chars_result to_chars(char* first, char* last, float value);
std::to_chars_result to_chars_fixed(char* first, char* last, float value);
std::from_chars_result from_chars(const char* first, const char* last, double& value);
std::from_chars_result from_chars(const char* first, const char* last, float& value);
} // namespace fallback

} // namespace tav::portable
