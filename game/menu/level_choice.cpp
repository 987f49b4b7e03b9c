/*
 * Turns a chosen level into targets in the shared stats record: career from the stored stars,
 * challenge from the level number alone. A start without the menu stores its choice, sets the
 * targets and then asks for the scene. In a mode other than these two it writes neither number nor
 * targets.
 */
#include "game/menu/level_choice.hpp"

#include "game/common/scene_numbers.hpp"
#include "game/menu/level_targets.hpp"
#include "game/menu/ui_manager_record.hpp"
#include "game/state/game_stats.hpp"
#include "game/state/settings_keys.hpp"

namespace tav::game {

void choose_career_targets(Process& process, std::int32_t level) {
  auto& stats = process.globals().get<game_stats_record>();
  stats.current_stars = read(process.store(), keys::player_stars);
  if (const std::int32_t target = career_star_target(level); target != 0) {
    stats.total_stars = target;
  }
  // With 18 stars stored, level 2 (target 15) starts at 15 of 15; the store keeps 18.
  if (stats.current_stars >= stats.total_stars) {
    stats.current_stars = stats.total_stars;
  }
}

void choose_challenge_targets(Process& process, std::int32_t level) {
  auto& stats = process.globals().get<game_stats_record>();
  stats.current_drops = 0;
  stats.total_drops = level;
  stats.time_left = challenge_seconds(level);
  process.globals().get<ui_manager_record>().ttv = stats.time_left;
}

bool start_level(Process& process, GameMode mode, std::int32_t number) {
  Store& store = process.store();
  // Comes before the writes below, so the first run's settings cannot replace the chosen mode and
  // number.
  first_time_only(store);
  write(store, keys::main_mode, mode);
  if (mode == GameMode::career) {
    write(store, keys::p_lvl_ca, number);
    choose_career_targets(process, number);
  } else if (mode == GameMode::challenge) {
    write(store, keys::p_lvl_ch, number);
    choose_challenge_targets(process, number);
  }
  process.clock().set_time_scale(1.0F);
  return process.scenes().load(scene::level);
}

} // namespace tav::game
