/*
 * Turns script text into engine values and engine values into JSON. The number parsers accept a
 * text only if all of it is used, and report failure as an empty optional; parse_stored is where
 * such a failure becomes a CommandError for the user. In the other direction floats pass through
 * float_json, also when they are part of a vector, a colour or a stored value, so they print alike
 * everywhere. Nothing here keeps state between calls.
 */
#include "sim/values.hpp"

#include "platform/portable.hpp"
#include "sim/command_error.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace tav::sim {

std::optional<std::int64_t> parse_int64(std::string_view text) {
  if (!text.empty() && text.front() == '+') {
    // from_chars does not accept a leading plus sign, so one is dropped here.
    text.remove_prefix(1);
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Comparing the end pointer is what refuses "12abc", where the digits alone parse well. A value
  // too large for 64 bits arrives as an error code.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// Parses wide and then narrows, so 2147483648 is read correctly and refused by the range test
// instead of wrapping to a negative number.
std::optional<std::int32_t> parse_int32(std::string_view text) {
  const auto value = parse_int64(text);
  if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
      *value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(*value);
}

std::optional<double> parse_number(std::string_view text) {
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
  }
  double value = 0.0;
  const auto [end, error] = portable::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars reads "nan" and "inf" as valid numbers, so finiteness needs its own test.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<float> parse_float(std::string_view text) {
  // Read as a float, not as a double narrowed afterwards: the largest float
  // prints as 3.4028235e+38, which as a double lies just above it and must
  // still read back as that float.
  const auto number = parse_number(text);
  if (!number) {
    return std::nullopt;
  }
  // Reading front() is fine here because parse_number has already refused an empty text.
  if (text.front() == '+') {
    text.remove_prefix(1);
  }
  float value = 0.0F;
  const auto [end, error] = portable::from_chars(text.data(), text.data() + text.size(), value);
  // The error code is the same for too large and too small, so the double decides which it was:
  // 1e-50 is below 1 and becomes 0, while 1e39 goes on to be refused.
  if (error == std::errc::result_out_of_range && std::abs(*number) < 1.0) {
    return static_cast<float>(*number); // too small for a float: it rounds towards zero
  }
  if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

bool is_utf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    std::uint32_t smallest = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    if ((lead & 0xE0) == 0xC0) {
      // The lead byte gives the sequence length and the top bits of the code point; smallest is
      // the lowest code point that needs this length, kept for the overlong test.
      length = 2, code = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, code = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, code = lead & 0x07, smallest = 0x10000;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + length > text.size()) {
      return false;
    }
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) {
        return false;
      }
      // Each following byte adds six bits: C3 A9 starts as 3, then 3 * 64 + 41 gives 233.
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and code points past Unicode's end
    // are not UTF-8 either, though they decode.
    if (code < smallest || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
      return false;
    }
    i += length;
  }
  return true;
}

std::optional<bool> parse_bool(std::string_view text) {
  if (text == "true") {
    return true;
  }
  if (text == "false") {
    return false;
  }
  return std::nullopt;
}

json float_json(float value) {
  if (!std::isfinite(value)) {
    return nullptr; // JSON has no NaN or infinity
  }
  std::array<char, 32> buffer{};
  const auto result = portable::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  // The shortest decimal for the float is read back as a double, because JSON numbers are written
  // from doubles. Widening 0.1F directly would print 0.10000000149011612.
  double widened = 0.0;
  portable::from_chars(buffer.data(), result.ptr, widened);
  return widened;
}

json vec_json(Vec3 value) {
  return {{"x", float_json(value.x)}, {"y", float_json(value.y)}, {"z", float_json(value.z)}};
}

json colour_json(Color value) {
  return {{"r", float_json(value.r)},
          {"g", float_json(value.g)},
          {"b", float_json(value.b)},
          {"a", float_json(value.a)}};
}

json stored_json(const StoredValue& value) {
  if (const auto* real = std::get_if<float>(&value)) {
    return float_json(*real);
  }
  if (const auto* integer = std::get_if<std::int32_t>(&value)) {
    return *integer;
  }
  return std::get<std::string>(value);
}

StoredValue parse_stored(ValueKind kind, std::string_view text) {
  switch (kind) {
  case ValueKind::integer:
    if (const auto value = parse_int32(text)) {
      return *value;
    }
    throw CommandError("'" + std::string(text) + "' is not a 32-bit integer");
  case ValueKind::real:
    if (const auto value = parse_float(text)) {
      return *value;
    }
    throw CommandError("'" + std::string(text) + "' is not a finite 32-bit float");
  // Text accepts anything, so this kind cannot fail and leaves the switch for the return below.
  case ValueKind::text:
    break;
  }
  return std::string(text);
}

std::string dump_line(const json& answer) {
  // An indent of -1 puts everything on one line, and line breaks inside strings are escaped, so
  // one answer cannot spread over several lines.
  return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

} // namespace tav::sim
