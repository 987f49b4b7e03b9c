// A steady frame of the real level scene, and how many heap allocations it
// makes. The target is none: a frame that allocates pays for it in time and
// in fragmentation over a long drive.

#include "content/game_content.hpp"
#include "content/scenes.hpp"
#include "game/state/settings_keys.hpp"
#include "platform/process.hpp"

#include "allocation_counter.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void BM_LevelFrame(benchmark::State& state) {
  tav::Process process(std::make_unique<tav::MemoryStore>());
  tav::content::install(process);
  tav::game::first_time_only(process.store());
  if (!process.scenes().load(tav::content::level_scene)) {
    state.SkipWithError("the level scene did not load");
    return;
  }
  // The load, the first frames and the spawn settle before the count starts.
  for (int i = 0; i < 120; ++i) {
    process.frame();
  }
  const std::uint64_t before = tav::bench::allocations_so_far();
  for (auto _ : state) {
    process.frame();
  }
  const std::uint64_t made = tav::bench::allocations_so_far() - before;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
  state.counters["components"] = static_cast<double>(process.world().component_count());
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kNanosecond);

} // namespace
