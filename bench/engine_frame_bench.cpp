// One engine frame over N components. The cost per component should stay
// flat as N grows, and components that override no per-frame hook, or that
// wait hidden for their first frame, should cost next to nothing.

#include "platform/process.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <functional>
#include <random>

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

// [SECTION] a mixed scene

// Sixteen classes, roughly the game's shape: a few step every frame, fewer
// follow after the frame or step with physics, most only react to events.
// One class alone lets the branch predictor learn the single call target,
// which makes the loop look about twice as fast as a real scene.
template <int I> class Ticker final : public tav::ComponentOf<Ticker<I>> {
public:
  void on_frame() override { count += I + 1; }
  std::uint64_t count = 0;
};
template <int I> class Follower final : public tav::ComponentOf<Follower<I>> {
public:
  void on_after_frame() override { count += I + 1; }
  std::uint64_t count = 0;
};
template <int I> class Mover final : public tav::ComponentOf<Mover<I>> {
public:
  void on_physics_step() override { count += I + 1; }
  std::uint64_t count = 0;
};
template <int I> class Still final : public tav::ComponentOf<Still<I>> {
public:
  std::uint64_t count = I;
};

using Adder = void (*)(tav::Object&);
template <class T> void add_one(tav::Object& o) { o.add<T>(); }

constexpr std::array<Adder, 16> mixed_classes{
    &add_one<Ticker<0>>, &add_one<Ticker<1>>, &add_one<Ticker<2>>,   &add_one<Ticker<3>>,
    &add_one<Ticker<4>>, &add_one<Ticker<5>>, &add_one<Follower<0>>, &add_one<Follower<1>>,
    &add_one<Mover<0>>,  &add_one<Mover<1>>,  &add_one<Still<0>>,    &add_one<Still<1>>,
    &add_one<Still<2>>,  &add_one<Still<3>>,  &add_one<Still<4>>,    &add_one<Still<5>>,
};

/// n objects with one component each, of a class drawn at random (fixed seed).
void add_mixed(tav::Process& process, std::int64_t n) {
  std::mt19937 draw(7);
  std::uniform_int_distribution<std::size_t> pick(0, mixed_classes.size() - 1);
  for (std::int64_t i = 0; i < n; ++i) {
    mixed_classes[pick(draw)](process.world().create("o"));
  }
}

void BM_MixedFrame(benchmark::State& state) {
  tav::Process process(std::make_unique<tav::MemoryStore>());
  const auto n = state.range(0);
  add_mixed(process, n);
  process.frame();
  for (auto _ : state) {
    process.frame();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MixedFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// [SECTION] components waiting hidden

// Objects made and hidden at once (the level's HUD panels) have run their
// creation step but wait for their first frame until they are shown.
void BM_HiddenWaitingFrame(benchmark::State& state) {
  tav::Process process(std::make_unique<tav::MemoryStore>());
  const auto n = state.range(0);
  add_mixed(process, 100);
  for (std::int64_t i = 0; i < n; ++i) {
    tav::Object& o = process.world().create("hidden");
    o.add<Ticker<0>>();
    o.set_active(false);
  }
  process.frame();
  for (auto _ : state) {
    process.frame();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_HiddenWaitingFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
