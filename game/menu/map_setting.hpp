#pragma once
// The settings' choice of map on the level's head-up display: north up (the
// first run's) or turned with the taxi. Each choice is a button with a
// picture that shows whether it is chosen; choosing one stores "minimap",
// which the level manager applies to the map.

#include "platform/assets.hpp"
#include "platform/component.hpp"
#include "platform/handle.hpp"
#include "platform/ui.hpp"

#include <array>
#include <tuple>
#include <vector>

namespace tav::game {

class map_setting final : public ComponentOf<map_setting> {
public:
  Ref<Image> north, heading; ///< the two choices' pictures
  /// 0 north not chosen, 1 heading not chosen, 2 north chosen, 3 heading chosen.
  std::vector<SpriteRef> looks;

  static constexpr auto fields() {
    using m = map_setting;
    constexpr FieldRole config = FieldRole::config;
    return std::tuple{field("north", &m::north, config), field("heading", &m::heading, config),
                      field("looks", &m::looks, config)};
  }

  /// Shows the stored choice.
  void on_create() override;
  void on_north();
  void on_heading();

  static constexpr auto operations() {
    return std::array{Operation<map_setting>{"on_north", &map_setting::on_north},
                      Operation<map_setting>{"on_heading", &map_setting::on_heading}};
  }

private:
  void show_choice(bool heading_up);
};

} // namespace tav::game
