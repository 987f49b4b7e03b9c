#include "game/menu/ui_manager.hpp"

#include "game/common/time_scales.hpp"
#include "game/state/settings_keys.hpp"
#include "platform/process.hpp"

namespace tav::game {

void ui_manager::on_create() {
  // A level left at a result's slow time (a challenge that timed out) must
  // not slow the menu: every way out of a level sets play time first.
  process().clock().set_time_scale(time_scale::play);
  first_time_only(process().store());
}

} // namespace tav::game
