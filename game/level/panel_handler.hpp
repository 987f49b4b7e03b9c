#pragma once
// The pause panel of a level and the ways out of a level: resume, restart,
// the menu, or on to the level choice. The level manager opens the panel when
// the app goes to the background, reaching it through `instance`.

#include "platform/component.hpp"
#include "platform/globals.hpp"
#include "platform/handle.hpp"

#include <array>
#include <string_view>
#include <tuple>

namespace tav::game {

class panel_handler final : public ComponentOf<panel_handler> {
public:
  Ref<Object> game_paused; ///< the pause panel

  void on_first_frame() override;

  void on_GamePaused();
  void on_GameResume();
  void on_GameRestart();
  void on_GameMenu();
  /// Back to the menu, which opens on the level choice of the mode just played.
  void nxt();

  static constexpr auto operations() {
    using Op = Operation<panel_handler>;
    return std::array{Op{"on_GamePaused", &panel_handler::on_GamePaused},
                      Op{"on_GameResume", &panel_handler::on_GameResume},
                      Op{"on_GameRestart", &panel_handler::on_GameRestart},
                      Op{"on_GameMenu", &panel_handler::on_GameMenu}, Op{"nxt", &panel_handler::nxt}};
  }

  static constexpr auto fields() {
    return std::tuple{field("game_paused", &panel_handler::game_paused, FieldRole::config)};
  }
};

struct panel_handler_record {
  static constexpr std::string_view record_name = "panel_handler";

  Ref<panel_handler> instance; ///< set on the handler's first frame

  static constexpr auto fields() {
    return std::tuple{field("instance", &panel_handler_record::instance, FieldRole::read_only)};
  }
};

} // namespace tav::game
