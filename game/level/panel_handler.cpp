/*
 * Pauses a level by stopping its clock and showing a panel, and leaves it by loading a scene. The
 * ways out restore the play time scale first, so the next scene does not inherit a halted clock.
 * The first frame publishes the handler through the shared record, so `instance` is not yet set
 * for this handler before then.
 */
#include "game/level/panel_handler.hpp"

#include "game/ads/ad_placements.hpp"
#include "game/common/refs.hpp"
#include "game/common/scene_numbers.hpp"
#include "game/common/time_scales.hpp"
#include "game/state/settings_keys.hpp"
#include "platform/process.hpp"

namespace tav::game {

void panel_handler::on_first_frame() {
  Process& p = process();
  p.globals().get<panel_handler_record>().instance = ref_of(*this);
  p.clock().set_time_scale(time_scale::play);
  set_shown(game_paused, false);
}

void panel_handler::on_GamePaused() {
  Process& p = process();
  call_placement<&AdsManager::onlevelpausenew>(p);
  set_shown(game_paused, true);
  p.clock().set_time_scale(time_scale::paused);
}

void panel_handler::on_GameResume() {
  process().clock().set_time_scale(time_scale::play);
  set_shown(game_paused, false);
}

void panel_handler::on_GameRestart() {
  process().clock().set_time_scale(time_scale::play);
  (void)process().scenes().load(scene::level);
}

void panel_handler::on_GameMenu() {
  process().clock().set_time_scale(time_scale::play);
  (void)process().scenes().load(scene::menu);
}

void panel_handler::nxt() {
  Process& p = process();
  // Stored before the load, so the menu can already read it when it opens.
  write(p.store(), keys::mmmm, "true");
  p.clock().set_time_scale(time_scale::play);
  (void)p.scenes().load(scene::menu);
}

} // namespace tav::game
