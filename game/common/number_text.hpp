#pragma once
// Numbers as the labels show them: plain decimal, no separators, floats in
// their shortest exact form (35.0 shows "35"), money as "$ " and the dollars.

#include <cstdint>
#include <string>

namespace tav::game {

[[nodiscard]] std::string plain_number(std::int32_t value);
/// Shortest digits that read back as the same float, never in exponent form.
[[nodiscard]] std::string plain_number(float value);
[[nodiscard]] std::string money_text(std::int32_t dollars);
/// Whole seconds cut towards zero (-0.4 gives 0); NaN gives 0 and values
/// beyond the int32 range give its ends.
[[nodiscard]] std::int32_t whole_seconds(float seconds);

} // namespace tav::game
