#include "sim/values.hpp"

#include "sim/command_error.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace tav::sim {

std::optional<std::int64_t> parse_int64(std::string_view text) {
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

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
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<float> parse_float(std::string_view text) {
  const auto value = parse_number(text);
  if (!value || std::abs(*value) > static_cast<double>(std::numeric_limits<float>::max())) {
    return std::nullopt;
  }
  return static_cast<float>(*value);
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
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  double widened = 0.0;
  std::from_chars(buffer.data(), result.ptr, widened);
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
  case ValueKind::text:
    break;
  }
  return std::string(text);
}

std::string dump_line(const json& answer) {
  return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

} // namespace tav::sim
