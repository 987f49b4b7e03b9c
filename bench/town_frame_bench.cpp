// A steady frame of the town with the taxi driving itself round it: with no
// traffic, 30, 300 and 3,000 AI cars, and towns grown to 120, 1,200 and
// 12,000 stops. The targets: the game's own town (12 stops, 30 cars) 3.5 µs
// a frame; 300 cars 60 µs; 1,200 stops 12 µs; 12,000 stops 60 µs; 3,000 cars
// on 1,200 stops 400 µs. A steady frame allocates nothing.

#include "content/game_content.hpp"
#include "content/scenes.hpp"
#include "game/state/game_stats.hpp"
#include "game/state/settings_keys.hpp"
#include "platform/physics.hpp"
#include "platform/process.hpp"
#include "platform/traffic.hpp"
#include "platform/vehicle.hpp"

#include "allocation_counter.hpp"
#include "driving_town.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <optional>

namespace {

// range(0): stops; range(1): AI cars.
void BM_TownFrame(benchmark::State& state) {
  const auto stops = static_cast<std::int32_t>(state.range(0));
  const auto cars = static_cast<std::int32_t>(state.range(1));
  tav::content::ContentOptions options;
  options.stop_count = stops;
  options.max_cars = cars;
  options.car_spacing = cars > 100 ? 10.0F : 40.0F; // room for them all
  // The taxi's way outlasts this run's frames, the settling ones too.
  constexpr int settling_frames = 120;
  std::optional<tav::bench::DrivingTown> town = tav::bench::driving_town(
      options, cars > 0 ? 1.0F : 0.0F, tav::bench::way_for_frames(state.max_iterations + settling_frames));
  if (!town) {
    state.SkipWithError("the level scene did not load");
    return;
  }
  tav::Process& process = *town->process;
  const tav::VehicleController* taxi = town->taxi;
  const tav::TrafficSpawner* traffic = town->traffic;
  // The load, the first frames and the spawn settle before the count starts.
  for (int i = 0; i < settling_frames; ++i) {
    town->frame();
  }
  const std::uint64_t before = tav::bench::allocations_so_far();
  for (auto _ : state) {
    town->frame();
  }
  const std::uint64_t made = tav::bench::allocations_so_far() - before;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
  state.counters["cars"] = static_cast<double>(traffic->cars.size());
  state.counters["components"] = static_cast<double>(process.world().component_count());
  state.counters["taxi_kmh"] = taxi->speed_kmh;
  if (const tav::PhysicsWorld* physics = process.physics()) {
    state.counters["parked"] = static_cast<double>(physics->parked_count());
    state.counters["colliders"] = static_cast<double>(physics->collider_count());
  }
  if (stops == 12 && cars == 30) {
    state.counters["target_us"] = 3.5;
  } else if (cars == 300) {
    state.counters["target_us"] = 60;
  } else if (cars == 3000) {
    state.counters["target_us"] = 400;
  } else if (stops == 1200 && cars == 30) {
    state.counters["target_us"] = 12;
  } else if (stops == 12000 && cars == 30) {
    state.counters["target_us"] = 60;
  }
  state.counters["target_allocs_per_frame"] = 0;
}
BENCHMARK(BM_TownFrame)
    ->Args({12, 0})
    ->Args({12, 30})
    ->Args({12, 300})
    ->Args({120, 0})
    ->Args({120, 30})
    ->Args({1200, 0})
    ->Args({1200, 30})
    ->Args({1200, 3000})
    ->Args({12000, 30})
    ->Unit(benchmark::kMicrosecond);

} // namespace
