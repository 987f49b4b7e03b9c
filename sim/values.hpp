#pragma once
// Reading script values into the engine's kinds and writing engine values as
// JSON. Parsing is strict: "12abc", "1e99" for a 32-bit float, "nan" and "inf"
// are all rejected rather than half read.

#include "platform/math.hpp"
#include "platform/store.hpp"

#include "sim/json.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace tav::sim {

[[nodiscard]] std::optional<std::int64_t> parse_int64(std::string_view text);
[[nodiscard]] std::optional<std::int32_t> parse_int32(std::string_view text);
/// A finite number.
[[nodiscard]] std::optional<double> parse_number(std::string_view text);
/// A finite number that fits a 32-bit float.
[[nodiscard]] std::optional<float> parse_float(std::string_view text);
/// Well-formed UTF-8: no stray bytes, overlong forms or surrogates.
[[nodiscard]] bool is_utf8(std::string_view text);
/// "true" or "false".
[[nodiscard]] std::optional<bool> parse_bool(std::string_view text);

/// A 32-bit float as the shortest decimal that reads back to it, so 0.001F
/// shows as 0.001 rather than 0.0010000000474974513.
[[nodiscard]] json float_json(float value);
[[nodiscard]] json vec_json(Vec3 value);
[[nodiscard]] json colour_json(Color value);

[[nodiscard]] json stored_json(const StoredValue& value);
/// Throws CommandError when `text` is not a value of `kind`.
[[nodiscard]] StoredValue parse_stored(ValueKind kind, std::string_view text);

/// One JSON line; invalid UTF-8 from a script or a name is replaced, never thrown on.
[[nodiscard]] std::string dump_line(const json& answer);

} // namespace tav::sim
