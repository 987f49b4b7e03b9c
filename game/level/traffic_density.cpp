/*
 * Picks the traffic spawner's spawn chance when the level is created: the stored setting in free
 * mode, a random value from 0 to 1 in the other modes.
 */
#include "game/level/traffic_density.hpp"

#include "game/common/number_text.hpp"
#include "game/state/settings_keys.hpp"
#include "platform/process.hpp"
#include "platform/traffic.hpp"

#include <algorithm>
#include <cmath>

namespace tav::game {

void traffic_density::on_create() {
  Process& p = process();
  auto* traffic = world().find_first<TrafficSpawner>();
  if (traffic == nullptr) {
    p.log().line("traffic_density: the level has no traffic spawner");
    return;
  }
  if (read(p.store(), keys::main_mode) != GameMode::free) {
    traffic->spawn_chance = p.random().float_between(0.0F, 1.0F);
    return;
  }
  const float stored = read(p.store(), keys::t_intensity);
  // NaN compares false with both bounds, so it needs its own test; it becomes 0, while 1.4 becomes
  // 1 and -0.2 becomes 0.
  if (std::isnan(stored) || stored < 0.0F || stored > 1.0F) {
    const float chance = std::isnan(stored) ? 0.0F : std::clamp(stored, 0.0F, 1.0F);
    p.log().line("traffic_density: stored \"t_intensity\" is outside 0 to 1; the traffic uses " +
                 plain_number(chance));
    traffic->spawn_chance = chance;
    return;
  }
  traffic->spawn_chance = stored;
}

} // namespace tav::game
