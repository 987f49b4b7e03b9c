#include "game/menu/level_choice.hpp"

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

} // namespace tav::game
