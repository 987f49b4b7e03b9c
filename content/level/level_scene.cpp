// The level scene. Areas are built first, each filling the level manager's
// configuration, then the level's statistics and the manager itself: the
// statistics object comes first so its creation step has reset the level's
// numbers before the manager's first frame shows them, and the manager's
// creation step comes last of all.

#include "content/level/level_parts.hpp"
#include "content/scenes.hpp"
#include "game/ads/AdsManager.hpp"
#include "game/common/refs.hpp"
#include "game/level/game_manager.hpp"
#include "game/level/setup.hpp"
#include "game/state/game_stats.hpp"
#include "platform/process.hpp"

#include <utility>

namespace tav::content {

void build_level(Process& process, const ContentOptions& options) {
  World& world = process.world();
  // Configured here and placed on its object once everything it points at exists.
  game::game_manager configured;
  const TownPlan plan = plan_town(options);
  build_hud(world, configured, plan);
  build_environment(process, configured, plan);
  build_town(world, plan);
  build_stops(world, plan, configured);
  build_driving(world, plan);
  build_traffic(world, plan);
  build_ride(world, configured);

  world.create("game_stats").add<game::game_stats>();
  world.create("AdsManager").add<game::AdsManager>(); // stays only when the run has none yet

  Object& manager_object = world.create("game_manager");
  auto& manager = manager_object.add<game::game_manager>(std::move(configured));
  auto& pick_up = world.create("pick_up", &manager_object).add<AudioSource>();
  pick_up.clip = "pick_up";
  manager.pick_up = game::ref_of(pick_up);
  auto& till = world.create("till", &manager_object).add<AudioSource>();
  till.clip = "till";
  manager.till = game::ref_of(till);
  if (auto* stands = world.find_first<game::setup>(true)) {
    stands->pick_up = manager.pick_up;
    stands->till = manager.till;
  }
  // The town heard quietly under the drive, whatever the time of day.
  auto& ambience = world.create("ambience", &manager_object).add<AudioSource>();
  ambience.clip = "ambience";
  ambience.loop = true;
  ambience.play_on_create = true;
}

} // namespace tav::content
