// A steady frame of the real level scene, and how many heap allocations it
// makes. The target is none: a frame that allocates pays for it in time and
// in fragmentation over a long drive.

#include "content/game_content.hpp"
#include "content/scenes.hpp"
#include "game/state/settings_keys.hpp"
#include "platform/process.hpp"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Global operator new is process-wide by nature, so its counter has to be
// too; it lives only in this benchmark binary.
std::atomic<std::uint64_t> allocations{0}; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

void* counted_alloc(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) {
    return p;
  }
  throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) { return counted_alloc(size); }
void* operator new[](std::size_t size) { return counted_alloc(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t /*size*/) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t /*size*/) noexcept { std::free(p); }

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
  const std::uint64_t before = allocations.load(std::memory_order_relaxed);
  for (auto _ : state) {
    process.frame();
  }
  const std::uint64_t made = allocations.load(std::memory_order_relaxed) - before;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
  state.counters["components"] = static_cast<double>(process.world().component_count());
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kNanosecond);

} // namespace
