#pragma once
// The comparisons of `expect` and `until`. The expected value is read as the
// kind of the actual value: a number when the answer holds a number, true or
// false for a flag, the exact text for a string, JSON for a list or a map.

#include "sim/json.hpp"

#include <optional>
#include <string_view>

namespace tav::sim {

enum class Op { eq, ne, lt, le, gt, ge, contains };

[[nodiscard]] std::optional<Op> parse_op(std::string_view text);
[[nodiscard]] std::string_view op_text(Op op);

/// Two numbers are equal when they differ by at most 1e-5 of the larger one
/// (or 1e-12 near zero): enough to absorb 32-bit float rounding in the game's
/// fields, far too little to hide a wrong value. Integers compare exactly.
[[nodiscard]] bool numbers_equal(const json& a, const json& b);

/// Whether `actual <op> expected` holds. Throws CommandError when the
/// expected text cannot be read as the actual value's kind or the operator
/// does not apply to it (ordering a flag, `contains` on a number).
[[nodiscard]] bool holds(const json& actual, Op op, std::string_view expected);

} // namespace tav::sim
