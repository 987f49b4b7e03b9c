#pragma once
// The level's earnings label, written by the level manager and the dashboard
// alike: "$ " and the dollars, red while they are below 0, since a check then
// fails the level.

#include "game/common/number_text.hpp"
#include "game/common/refs.hpp"
#include "platform/ui.hpp"

#include <cstdint>

namespace tav::game {

inline constexpr Color below_zero_red{1.0F, 0.3F, 0.25F, 1.0F};

inline void show_earnings(const Ref<Text>& label, std::int32_t dollars) {
  if (Text* t = label.get()) {
    t->text = money_text(dollars);
    t->color = dollars < 0 ? below_zero_red : white;
  }
}

} // namespace tav::game
