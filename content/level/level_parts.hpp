#pragma once
// The level scene is built per area. Each builder fills the level manager's
// configuration with what it builds, straight into the manager's own fields.

#include "content/game_content.hpp"
#include "platform/assets.hpp"
#include "platform/math.hpp"

#include <cstdint>
#include <vector>

namespace tav {
class Object;
class Process;
class World;
} // namespace tav

namespace tav::game {
class game_manager;
}

namespace tav::content {

/// The town: a square grid of two-lane roads `spacing` metres apart, with
/// crossing (i, j) at x = line(i), z = line(j). Roads between neighbouring
/// crossings are numbered first along z (i, then j), then along x.
struct TownPlan {
  std::int32_t lines = 5;
  float spacing = 60.0F;
  float road_width = 12.0F;  ///< kerb to kerb, pavements included
  float lane_offset = 1.75F; ///< centre line to a lane's middle
  float pavement = 4.75F;    ///< centre line to the middle of a pavement
  float road_top = 0.06F;    ///< height of the driving surface; the vehicles' wheels stand on it
  ContentOptions options;

  [[nodiscard]] float line(std::int32_t k) const {
    return (static_cast<float>(k) - 0.5F * static_cast<float>(lines - 1)) * spacing;
  }
  /// Half the side of the ground; its edges have walls.
  [[nodiscard]] float half() const { return 0.5F * static_cast<float>(lines - 1) * spacing + 80.0F; }
  [[nodiscard]] std::int32_t crossing(std::int32_t i, std::int32_t j) const { return i * lines + j; }
  [[nodiscard]] std::int32_t road_count() const { return 2 * lines * (lines - 1); }
  /// The two crossings road `r` joins, as positions.
  void road_ends(std::int32_t r, Vec3& a, Vec3& b) const;
};

/// Big enough for the stops asked for, one road between crossings per stop
/// at most, and never smaller than the game's own town.
[[nodiscard]] TownPlan plan_town(const ContentOptions& options);

/// The head-up display canvas "hud", its panels and the pause handler.
void build_hud(World& world, game::game_manager& manager, const TownPlan& plan);
/// Sun, sky and its materials, weather, scenery; sets the scene's lighting.
void build_environment(Process& process, game::game_manager& manager, const TownPlan& plan);
/// Roads with their markings, crossings and pavements, buildings, the lane graph "roads".
void build_town(World& world, const TownPlan& plan);
/// The passenger stops under "stops", and the seated passenger figures.
void build_stops(World& world, const TownPlan& plan, const game::game_manager& manager);
/// Vehicles and their spawner, driving controls, follow camera, the ground's edges.
void build_driving(World& world, const TownPlan& plan);
/// The AI traffic: its spawner, its car templates and nodes.
void build_traffic(World& world, const TownPlan& plan);
/// The dashboard monitor, warnings, panels and countdown stop manager, wired
/// to what the builders above made; the stops' map icons are the manager's.
void build_ride(World& world, const game::game_manager& manager);

} // namespace tav::content
