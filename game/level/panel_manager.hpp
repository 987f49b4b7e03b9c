#pragma once
// The second pause panel, whose children are its pages, and the low-fuel
// notice a level shows when it starts on an empty tank.

#include "platform/component.hpp"
#include "platform/handle.hpp"

#include <array>
#include <tuple>

namespace tav::game {

class panel_manager final : public ComponentOf<panel_manager> {
public:
  Ref<Object> panel;          ///< its children are the pages; child 1 shows on pause
  Ref<Object> low_fuel;       ///< the low-fuel notice
  Ref<Object> low_fuel_panel; ///< hidden at creation; the scene's own content opens it

  void on_create() override;
  void on_first_frame() override;

  void game_paused();
  void game_resume();
  void game_restart();
  void game_menu();

  static constexpr auto operations() {
    using Op = Operation<panel_manager>;
    return std::array{
        Op{"game_paused", &panel_manager::game_paused}, Op{"game_resume", &panel_manager::game_resume},
        Op{"game_restart", &panel_manager::game_restart}, Op{"game_menu", &panel_manager::game_menu}};
  }

  static constexpr auto fields() {
    using m = panel_manager;
    constexpr FieldRole config = FieldRole::config;
    return std::tuple{field("panel", &m::panel, config), field("low_fuel", &m::low_fuel, config),
                      field("low_fuel_panel", &m::low_fuel_panel, config)};
  }

private:
  void hide_pages();
};

} // namespace tav::game
