// Frames of a scene with N walkers under way, straight or along a pavement
// grid, and the heap allocations a steady frame makes (none is the target).
// The cost per walker should stay flat as N grows.

#include "platform/nav.hpp"
#include "platform/process.hpp"

#include "allocation_counter.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int grid = 10;               // points a side
constexpr float grid_spacing = 400.0F; // m; long enough that nobody arrives during a run

tav::NavGraph& pavements(tav::World& world) {
  auto& graph = world.create("pavements").add<tav::NavGraph>();
  for (int i = 0; i < grid; ++i) {
    for (int j = 0; j < grid; ++j) {
      graph.add_point({grid_spacing * static_cast<float>(i), 0.0F, grid_spacing * static_cast<float>(j)});
      const int here = i * grid + j;
      if (i > 0) {
        graph.link(here - grid, here);
      }
      if (j > 0) {
        graph.link(here - 1, here);
      }
    }
  }
  return graph;
}

void run(benchmark::State& state, bool along_graph) {
  tav::Process process(std::make_unique<tav::MemoryStore>());
  process.scenes().add(0, "walkers", [](tav::Process&) {});
  process.scenes().load(0);
  process.frame();
  tav::World& world = process.world();
  tav::NavGraph* graph = along_graph ? &pavements(world) : nullptr;
  const auto n = state.range(0);
  for (std::int64_t k = 0; k < n; ++k) {
    tav::Object& person = world.create("walker " + std::to_string(k));
    const auto f = static_cast<float>(k);
    person.transform().position = {static_cast<float>(k % 37), 0.0F, static_cast<float>(k % 23)};
    auto& agent = person.add<tav::NavAgent>();
    agent.speed = 1.2F + 0.001F * f;
    if (graph != nullptr) {
      agent.graph = graph->object().ref_to(*graph);
      // From one corner of the grid to the far one: 18 links, 7 km.
      agent.set_destination({grid_spacing * (grid - 1), 0.0F, grid_spacing * (grid - 1)});
    } else {
      agent.set_destination({5000.0F + f, 0.0F, -3000.0F + f});
    }
  }
  for (int i = 0; i < 10; ++i) {
    process.frame();
  }
  const std::uint64_t before = tav::bench::allocations_so_far();
  for (auto _ : state) {
    process.frame();
  }
  const std::uint64_t made = tav::bench::allocations_so_far() - before;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_NavFrameStraight(benchmark::State& state) { run(state, false); }
BENCHMARK(BM_NavFrameStraight)->Arg(0)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_NavFrameGraph(benchmark::State& state) { run(state, true); }
BENCHMARK(BM_NavFrameGraph)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
