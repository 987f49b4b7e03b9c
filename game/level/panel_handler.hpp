#pragma once
// The pause panel of a level. The level manager opens it when the app goes to
// the background, reaching it through `instance`.

#include "platform/component.hpp"
#include "platform/globals.hpp"
#include "platform/handle.hpp"

#include <string_view>
#include <tuple>

namespace tav::game {

class panel_handler final : public ComponentOf<panel_handler> {
public:
  Ref<Object> game_paused; ///< the pause panel

  void on_first_frame() override;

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
