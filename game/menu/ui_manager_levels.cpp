// Choosing a free ride, a career level or a challenge level: the stored
// choice, the targets the level plays against, and the loading routine that
// starts it behind the loading overlay.

#include "game/menu/ui_manager.hpp"

#include "game/common/number_text.hpp"
#include "game/common/refs.hpp"
#include "game/common/scene_numbers.hpp"
#include "game/menu/level_choice.hpp"
#include "game/state/game_stats.hpp"
#include "game/state/settings_keys.hpp"
#include "platform/process.hpp"

namespace tav::game {

void ui_manager::play_free() {
  click_btn();
  mode();
  start_loading();
}

void ui_manager::ca_play(std::int32_t lvl) {
  write(process().store(), keys::p_lvl_ca, lvl);
  set_v(lvl);
  start_loading();
}

void ui_manager::ch_play(std::int32_t lvl) {
  write(process().store(), keys::p_lvl_ch, lvl);
  set_v1(lvl);
  start_loading();
}

void ui_manager::set_v(std::int32_t i) { choose_career_targets(process(), i); }

void ui_manager::set_v1(std::int32_t i) {
  Process& p = process();
  choose_challenge_targets(p, i);
  p.log().line("set_v1  TIME.." + plain_number(p.globals().get<game_stats_record>().time_left));
}

void ui_manager::start_loading() {
  set_shown(gms, true);
  start_routine(loadit());
}

// Reads nothing of the menu after its start, so it can outlive any of the
// menu's objects but the manager's own.
Routine ui_manager::loadit() {
  Process& p = process();
  co_await wait_seconds{1.0};
  p.ads().onloadinggame();
  co_await wait_seconds{1.0};
  p.scenes().load(scene::level);
}

} // namespace tav::game
