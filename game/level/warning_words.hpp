#pragma once
// The words of the level's warnings and charge popups that follow the game's
// figures: the seconds left before a speeding fine, the fine on the pay
// button and the price of a full tank on the refuel button. Each is written
// only when its figure changes.

#include "platform/component.hpp"
#include "platform/handle.hpp"
#include "platform/ui.hpp"

#include <cstdint>
#include <tuple>

namespace tav::game {

class warning_words final : public ComponentOf<warning_words> {
public:
  Ref<Text> speeding; ///< the speeding banner
  Ref<Text> pay;      ///< the fine popup's button
  Ref<Text> refuel;   ///< the fuel popup's button

  void on_frame() override;

  static constexpr auto fields() {
    using m = warning_words;
    constexpr FieldRole config = FieldRole::config;
    return std::tuple{field("speeding", &m::speeding, config), field("pay", &m::pay, config),
                      field("refuel", &m::refuel, config), field("seconds_shown", &m::seconds_shown),
                      field("fine_shown", &m::fine_shown), field("price_shown", &m::price_shown)};
  }

private:
  std::int32_t seconds_shown = -1;
  std::int32_t fine_shown = -1;
  std::int32_t price_shown = -1;
};

} // namespace tav::game
