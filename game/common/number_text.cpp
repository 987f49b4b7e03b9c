/*
 * Formats integers, floats and dollar amounts as text and cuts float seconds to int32, keeping no
 * state between calls.
 */
#include "game/common/number_text.hpp"

#include "platform/portable.hpp"

#include <array>
#include <cmath>
#include <limits>

namespace tav::game {

std::string plain_number(std::int32_t value) { return std::to_string(value); }

std::string plain_number(float value) {
  // Fixed notation of the largest float needs 39 digits and a sign.
  std::array<char, 64> buffer{};
  const auto result =
      portable::to_chars_fixed(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

std::string money_text(std::int32_t dollars) { return "$ " + plain_number(dollars); }

std::int32_t whole_seconds(float seconds) {
  // NaN has to leave first: it fails both range tests below and would reach a cast that is
  // undefined for it.
  if (std::isnan(seconds)) {
    return 0;
  }
  // A double holds both int32 limits exactly, while a float would round 2147483647 up. 59.9 is cut
  // to 59.
  const double cut = std::trunc(static_cast<double>(seconds));
  if (cut >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    return std::numeric_limits<std::int32_t>::max();
  }
  if (cut <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
    return std::numeric_limits<std::int32_t>::min();
  }
  return static_cast<std::int32_t>(cut);
}

} // namespace tav::game
