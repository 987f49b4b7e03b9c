#pragma once
// The level scene is built per area; each builder hands back what the level
// manager's configuration points at.

#include "platform/audio.hpp"
#include "platform/handle.hpp"
#include "platform/math.hpp"
#include "platform/render.hpp"
#include "platform/ui.hpp"

#include <vector>

namespace tav {
class Process;
class World;
} // namespace tav

namespace tav::content {

struct HudParts {
  Ref<Text> seats, drops, earns, m_stars, m_time, lic, cost, f_cost, s_limit;
  Ref<Object> score, staar, stars, timer, game_com, game_fail;
};

struct EnvironmentParts {
  std::vector<MaterialRef> sky_box;
  Ref<Light> sun;
  Color e;
  Color n;
  std::vector<Ref<Object>> weather;
  std::vector<MaterialRef> winter;
  std::vector<MaterialRef> tr;
};

/// The head-up display canvas "hud", its panels and the pause handler.
HudParts build_hud(World& world);
/// Sun, sky and its materials, weather, scenery; sets the scene's lighting.
EnvironmentParts build_environment(Process& process);
/// Vehicles and their spawner, traffic, driving controls, follow camera.
void build_driving(World& world);

} // namespace tav::content
