#pragma once
// The pause panel of a level. The level manager opens it when the app goes to
// the background, reaching it through `instance`.

#include "platform/component.hpp"
#include "platform/globals.hpp"
#include "platform/handle.hpp"

#include <string_view>
#include <vector>

namespace tav::game {

class panel_handler;

struct panel_handler_record {
  static constexpr std::string_view record_name = "panel_handler";

  Ref<panel_handler> instance; ///< set on the handler's first frame

  std::vector<Field> fields() { return {}; }
};

class panel_handler final : public ComponentOf<panel_handler> {
public:
  Ref<Object> game_paused; ///< the pause panel

  void on_first_frame() override;
};

} // namespace tav::game
