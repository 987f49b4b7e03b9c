// The level scene. Areas are built first, then the level's statistics and
// its manager: the statistics object comes first so its creation step has
// reset the level's numbers before the manager's first frame shows them.

#include "content/level/level_parts.hpp"
#include "content/scenes.hpp"
#include "game/common/refs.hpp"
#include "game/level/game_manager.hpp"
#include "game/state/game_stats.hpp"
#include "platform/process.hpp"

namespace tav::content {

void build_level(Process& process) {
  World& world = process.world();
  const HudParts hud = build_hud(world);
  EnvironmentParts environment = build_environment(process);
  build_driving(world);

  world.create("game_stats").add<game::game_stats>();

  Object& manager_object = world.create("game_manager");
  auto& manager = manager_object.add<game::game_manager>();
  manager.sky_box = std::move(environment.sky_box);
  manager.sun = environment.sun;
  manager.e = environment.e;
  manager.n = environment.n;
  manager.weather = std::move(environment.weather);
  manager.winter = std::move(environment.winter);
  manager.tr = std::move(environment.tr);
  manager.home = make_sprite("home", {0.1F, 0.8F, 0.2F, 1.0F});
  manager.indicator = make_sprite("indicator", {0.9F, 0.15F, 0.1F, 1.0F});

  manager.seats = hud.seats;
  manager.drops = hud.drops;
  manager.earns = hud.earns;
  manager.m_stars = hud.m_stars;
  manager.m_time = hud.m_time;
  manager.lic = hud.lic;
  manager.cost = hud.cost;
  manager.f_cost = hud.f_cost;
  manager.s_limit = hud.s_limit;
  manager.score = hud.score;
  manager.staar = hud.staar;
  manager.stars = hud.stars;
  manager.timer = hud.timer;
  manager.game_com = hud.game_com;
  manager.game_fail = hud.game_fail;

  auto& pick_up = world.create("pick_up", &manager_object).add<AudioSource>();
  pick_up.clip = "pick_up";
  manager.pick_up = game::ref_of(pick_up);
}

} // namespace tav::content
