// One engine frame with N components whose per-frame step does trivial work.
// The cost per component should stay flat as N grows.

#include "platform/process.hpp"

#include <benchmark/benchmark.h>

namespace {

class Counter final : public tav::ComponentOf<Counter> {
public:
  void on_frame() override { ++count; }
  std::uint64_t count = 0;
};

void BM_EngineFrame(benchmark::State& state) {
  tav::Process process(std::make_unique<tav::MemoryStore>());
  const auto n = state.range(0);
  for (std::int64_t i = 0; i < n; ++i) {
    process.world().create("o").add<Counter>();
  }
  process.frame(); // first-frame steps out of the way
  for (auto _ : state) {
    process.frame();
  }
  // items/s is components stepped per second: its inverse is the cost of one.
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_EngineFrame)->Arg(0)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
