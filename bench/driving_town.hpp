#pragma once
// The set-up the town benches share: the game's level scene with its AI cars
// and the taxi driving itself straight on round the town, settled and ready
// to be stepped frame by frame.

#include "content/game_content.hpp"
#include "content/scenes.hpp"
#include "game/state/game_stats.hpp"
#include "game/state/settings_keys.hpp"
#include "platform/process.hpp"
#include "platform/traffic.hpp"
#include "platform/vehicle.hpp"

#include <cstdint>
#include <memory>
#include <optional>

namespace tav::bench {

struct DrivingTown {
  std::unique_ptr<Process> process;
  VehicleController* taxi = nullptr;
  const TrafficSpawner* traffic = nullptr;
  std::optional<Autopilot> pilot;

  /// One frame with the taxi driving.
  void frame() {
    pilot->drive(*taxi, traffic);
    process->frame();
  }
};

/// The taxi's cruising speed, km/h.
constexpr float taxi_cruise_kmh = 30.0F;

/// A way longer than the taxi can drive in `frames` frames at its cruising
/// speed, with room to spare: a taxi standing still at the end of its way
/// would time a lighter frame, and a far longer way only fills memory.
inline float way_for_frames(std::int64_t frames) {
  constexpr float metres_a_frame = taxi_cruise_kmh / 3.6F / 60.0F;
  return 1000.0F + 1.5F * metres_a_frame * static_cast<float>(frames);
}

/// The town of `options` at traffic intensity `intensity`, the taxi's way
/// `route_length` metres long; empty when the level scene does not load.
inline std::optional<DrivingTown> driving_town(const content::ContentOptions& options, float intensity,
                                               float route_length) {
  DrivingTown town;
  town.process = std::make_unique<Process>(std::make_unique<MemoryStore>());
  Process& process = *town.process;
  content::install(process, options);
  game::first_time_only(process.store());
  game::write(process.store(), game::keys::t_intensity, intensity);
  if (!process.scenes().load(content::level_scene)) {
    return std::nullopt;
  }
  process.frame();
  process.globals().get<game::game_stats_record>().current_gas = 1.0F;
  town.taxi = process.world().find("vehicle_1(Clone)")->get<VehicleController>();
  const auto* roads = process.world().find("roads")->get<RoadNetwork>();
  town.traffic = process.world().find("traffic")->get<TrafficSpawner>();
  town.pilot.emplace(
      *roads, roads->straight_on(town.taxi->object().world_position(), Vec3(0.0F, 0.0F, 1.0F), route_length),
      taxi_cruise_kmh);
  town.pilot->keep_going(true);
  return town;
}

} // namespace tav::bench
