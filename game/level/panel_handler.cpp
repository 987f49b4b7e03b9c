#include "game/level/panel_handler.hpp"

#include "game/common/refs.hpp"
#include "game/common/time_scales.hpp"
#include "platform/process.hpp"

namespace tav::game {

void panel_handler::on_first_frame() {
  Process& p = process();
  p.globals().get<panel_handler_record>().instance = ref_of(*this);
  p.clock().set_time_scale(time_scale::play);
  set_shown(game_paused, false);
}

} // namespace tav::game
