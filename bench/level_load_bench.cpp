// Loading the level scene in towns of 12, 120, 1,200 and 12,000 stops: the
// scene's builder, every creation step and the first frame. The cost should
// grow in step with the stops: 5 ms at 12, 150 ms at 1,200 and at 12,000. Then the state hash of
// the standard town, a word at a time: 100 µs.

#include "content/game_content.hpp"
#include "content/scenes.hpp"
#include "game/state/settings_keys.hpp"
#include "platform/process.hpp"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<tav::Process> installed(std::int32_t stops) {
  tav::content::ContentOptions options;
  options.stop_count = stops;
  options.max_cars = 30;
  auto process = std::make_unique<tav::Process>(std::make_unique<tav::MemoryStore>());
  tav::content::install(*process, options);
  tav::game::first_time_only(process->store());
  return process;
}

// range(0): stops.
void BM_LevelLoad(benchmark::State& state) {
  const auto stops = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<tav::Process> process = installed(stops);
    state.ResumeTiming();
    if (!process->scenes().load(tav::content::level_scene)) {
      state.SkipWithError("the level scene did not load");
      return;
    }
    process->frame();
    state.PauseTiming();
    process.reset();
    state.ResumeTiming();
  }
  state.counters["target_ms"] = stops <= 12 ? 5.0 : stops >= 1200 ? 150.0 : 15.0;
}
BENCHMARK(BM_LevelLoad)->Arg(12)->Arg(120)->Arg(1200)->Arg(12000)->Unit(benchmark::kMillisecond);

void BM_StateHash(benchmark::State& state) {
  std::unique_ptr<tav::Process> process = installed(12);
  if (!process->scenes().load(tav::content::level_scene)) {
    state.SkipWithError("the level scene did not load");
    return;
  }
  for (int i = 0; i < 120; ++i) {
    process->frame();
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(process->state_hash());
  }
  state.counters["components"] = static_cast<double>(process->world().component_count());
  state.counters["target_us"] = 100;
}
BENCHMARK(BM_StateHash)->Unit(benchmark::kMicrosecond);

} // namespace
