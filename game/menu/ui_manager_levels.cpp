// Choosing a free ride, a career level or a challenge level: the stored
// choice, the targets the level plays against, and the loading routine that
// starts it behind the loading overlay.

#include "game/menu/ui_manager.hpp"

#include "game/common/number_text.hpp"
#include "game/common/refs.hpp"
#include "game/menu/level_targets.hpp"
#include "game/menu/scene_numbers.hpp"
#include "game/menu/ui_manager_record.hpp"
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

void ui_manager::set_v(std::int32_t i) {
  Process& p = process();
  auto& stats = p.globals().get<game_stats_record>();
  stats.current_stars = read(p.store(), keys::player_stars);
  // Outside the ten levels the previous target stays, and still caps the stars.
  if (const std::int32_t target = career_star_target(i); target != 0) {
    stats.total_stars = target;
  }
  if (stats.current_stars >= stats.total_stars) {
    stats.current_stars = stats.total_stars;
  }
}

void ui_manager::set_v1(std::int32_t i) {
  Process& p = process();
  auto& stats = p.globals().get<game_stats_record>();
  stats.current_drops = 0;
  stats.total_drops = i;
  stats.time_left = challenge_seconds(i);
  p.globals().get<ui_manager_record>().ttv = stats.time_left;
  p.log().line("set_v1  TIME.." + plain_number(stats.time_left));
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
  p.scenes().load(scene_number::level);
}

} // namespace tav::game
