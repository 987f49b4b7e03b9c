#pragma once
// The level scene is built per area. Each builder fills the level manager's
// configuration with what it builds, straight into the manager's own fields.

namespace tav {
class Process;
class World;
} // namespace tav

namespace tav::game {
class game_manager;
}

namespace tav::content {

/// The head-up display canvas "hud", its panels and the pause handler.
void build_hud(World& world, game::game_manager& manager);
/// Sun, sky and its materials, weather, scenery; sets the scene's lighting.
void build_environment(Process& process, game::game_manager& manager);
/// Vehicles and their spawner, traffic, driving controls, follow camera.
void build_driving(World& world);
/// The dashboard monitor, warnings, panels and countdown stop manager, wired
/// to what the builders above made; the stops' map icons are the manager's.
void build_ride(World& world, const game::game_manager& manager);

} // namespace tav::content
