// Heap allocations of the desktop sound over steady frames: a career level
// played by the game's ride driver (boardings chime, fares ring the till,
// the engine and tyres follow the taxi) with SDL's dummy audio driver, whose
// thread mixes as a sound card's would. What the game's frames and the
// driver make is the other benchmarks' to report; what the sync makes, and
// the mixer's thread meanwhile, is counted here. The target is none.

#include "client/sdl_audio.hpp"
#include "content/game_content.hpp"
#include "game/level/ride_driver.hpp"
#include "platform/process.hpp"
#include "platform/ride_driver.hpp"

#include "allocation_counter.hpp"

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int counted_frames = 5000;
constexpr int settling_frames = 300;

void BM_SoundAllocations(benchmark::State& state) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Made first, so it outlives the process whose sources it plays.
  tav::client::SdlAudioOutput audio;
  if (!audio.heard()) {
    state.SkipWithError(audio.silence_reason().c_str());
    return;
  }
  tav::content::ContentOptions options;
  options.max_cars = 30;
  tav::Process process(std::make_unique<tav::MemoryStore>());
  tav::content::install(process, options);
  process.audio().set_output(audio);
  tav::game::ride_driver driver;
  if (const std::string why = driver.choose(process, "career", 1); !why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  std::vector<tav::RideEvent> events;
  events.reserve(64);
  std::uint64_t by_game = 0;
  const auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      const std::uint64_t start = tav::bench::allocations_so_far();
      driver.before_frame(process);
      process.frame();
      driver.after_frame(process, events);
      events.clear();
      by_game += tav::bench::allocations_so_far() - start;
      audio.sync(process.world());
    }
  };
  run(settling_frames);
  std::uint64_t made = 0;
  for (auto _ : state) {
    by_game = 0;
    const std::uint64_t before = tav::bench::allocations_so_far();
    run(counted_frames);
    made = tav::bench::allocations_so_far() - before;
  }
  state.counters["sound_allocs"] = static_cast<double>(made - by_game);
  state.counters["target_sound_allocs"] = 0;
}
BENCHMARK(BM_SoundAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
