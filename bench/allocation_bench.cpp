// Heap allocations over 20,000 steady frames: a free ride with traffic and a
// career level played by the game's ride driver (passengers boarding,
// walking, paying; cars crossing the stops), and the town with 300 AI cars
// and the taxi driving round it. The target is none in each.

#include "content/game_content.hpp"
#include "content/scenes.hpp"
#include "game/level/ride_driver.hpp"
#include "game/state/game_stats.hpp"
#include "game/state/settings_keys.hpp"
#include "platform/process.hpp"
#include "platform/ride_driver.hpp"
#include "platform/traffic.hpp"
#include "platform/vehicle.hpp"

#include "allocation_counter.hpp"
#include "driving_town.hpp"

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int counted_frames = 20000;
constexpr int settling_frames = 300;

void report(benchmark::State& state, std::uint64_t made) {
  state.counters["allocs"] = static_cast<double>(made);
  state.counters["allocs_per_frame"] = static_cast<double>(made) / counted_frames;
  state.counters["target_allocs"] = 0;
}

// Of those, what the ride driver made (planning its drive to the next stop,
// telling what happened) and what the game's own frames made.
void report_driver(benchmark::State& state, std::uint64_t made, std::uint64_t by_driver) {
  state.counters["driver_allocs"] = static_cast<double>(by_driver);
  state.counters["frame_allocs"] = static_cast<double>(made - by_driver);
}

// range(0): 0 a free ride, n the career's level n.
void BM_RideAllocations(benchmark::State& state) {
  tav::content::ContentOptions options;
  options.max_cars = 30;
  tav::Process process(std::make_unique<tav::MemoryStore>());
  tav::content::install(process, options);
  tav::game::ride_driver driver;
  const auto level = static_cast<std::int32_t>(state.range(0));
  if (const std::string why = driver.choose(process, level == 0 ? "free" : "career", level); !why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  std::vector<tav::RideEvent> events;
  events.reserve(64);
  std::uint64_t by_driver = 0;
  const auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      const std::uint64_t start = tav::bench::allocations_so_far();
      driver.before_frame(process);
      const std::uint64_t planned = tav::bench::allocations_so_far();
      process.frame();
      const std::uint64_t framed = tav::bench::allocations_so_far();
      driver.after_frame(process, events);
      events.clear();
      by_driver += (planned - start) + (tav::bench::allocations_so_far() - framed);
    }
  };
  run(settling_frames);
  std::uint64_t made = 0;
  for (auto _ : state) {
    by_driver = 0;
    const std::uint64_t before = tav::bench::allocations_so_far();
    run(counted_frames);
    made = tav::bench::allocations_so_far() - before;
  }
  report(state, made);
  report_driver(state, made, by_driver);
}
BENCHMARK(BM_RideAllocations)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TrafficAllocations(benchmark::State& state) {
  tav::content::ContentOptions options;
  options.max_cars = 300;
  options.car_spacing = 10.0F;
  std::optional<tav::bench::DrivingTown> town =
      tav::bench::driving_town(options, 1.0F, tav::bench::way_for_frames(settling_frames + counted_frames));
  if (!town) {
    state.SkipWithError("the level scene did not load");
    return;
  }
  const auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      town->frame();
    }
  };
  run(settling_frames);
  std::uint64_t made = 0;
  for (auto _ : state) {
    const std::uint64_t before = tav::bench::allocations_so_far();
    run(counted_frames);
    made = tav::bench::allocations_so_far() - before;
  }
  report(state, made);
  state.counters["cars"] = static_cast<double>(town->traffic->cars.size());
}
BENCHMARK(BM_TrafficAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
