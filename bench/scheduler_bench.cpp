// Scheduling and firing a delayed call with n others pending: both should
// stay O(log n) per call.

#include "platform/process.hpp"

#include <benchmark/benchmark.h>

namespace {

class Owner final : public tav::ComponentOf<Owner> {};

void BM_ScheduleAndFire(benchmark::State& state) {
  tav::Process process(std::make_unique<tav::MemoryStore>());
  Owner& owner = process.world().create("owner").add<Owner>();
  tav::Scheduler& scheduler = process.scheduler();
  // Far-future calls that never fire during the run.
  for (std::int64_t i = 0; i < state.range(0); ++i) {
    scheduler.after(owner, "later", 1e9 + static_cast<double>(i), [] {});
  }
  std::uint64_t fired = 0;
  for (auto _ : state) {
    scheduler.after(owner, "now", 0.0, [&fired] { ++fired; });
    scheduler.fire_due();
  }
  benchmark::DoNotOptimize(fired);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScheduleAndFire)->Arg(10)->Arg(1000)->Arg(100000);

} // namespace
