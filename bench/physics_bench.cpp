// One physics step with N dynamic bodies milling about among fixed walls and
// a few triggers, as a town with traffic will have. The cost per body should
// stay flat as N grows.

#include "platform/physics.hpp"
#include "platform/process.hpp"
#include "platform/vehicle.hpp"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

void build(tav::Process& process, std::int64_t bodies, bool vehicles) {
  tav::World& world = process.world();
  // A grid of blocks, like a town's buildings.
  for (int i = 0; i < 10; ++i) {
    for (int j = 0; j < 10; ++j) {
      tav::Object& block = world.create("block");
      block.transform().position = {-200.0F + 40.0F * static_cast<float>(i), 0.0F,
                                    -200.0F + 40.0F * static_cast<float>(j)};
      block.add<tav::Collider>().size = {20.0F, 10.0F, 20.0F};
    }
  }
  for (int i = 0; i < 12; ++i) {
    tav::Object& stop = world.create("stop");
    stop.transform().position = {-180.0F + 30.0F * static_cast<float>(i), 0.0F, 0.0F};
    auto& volume = stop.add<tav::Collider>();
    volume.size = {6.0F, 2.0F, 6.0F};
    volume.is_trigger = true;
  }
  for (std::int64_t n = 0; n < bodies; ++n) {
    tav::Object& car = world.create("car");
    const auto k = static_cast<float>(n);
    // In the lanes between the blocks, each heading its own way.
    car.transform().position = {-180.0F + 40.0F * std::fmod(k, 10.0F), 0.5F,
                                -200.0F + 1.37F * std::fmod(k * 7.0F, 290.0F)};
    car.transform().set_euler_degrees({0.0F, std::fmod(k * 37.0F, 360.0F), 0.0F});
    auto& body = car.add<tav::RigidBody>();
    body.mass = 500.0F;
    car.add<tav::Collider>().size = {1.6F, 1.7F, 3.2F};
    if (vehicles) {
      auto& controller = car.add<tav::VehicleController>();
      controller.ai_driven = true;
      controller.set_inputs(0.6F, 0.0F, std::fmod(k, 3.0F) - 1.0F);
    } else {
      const tav::Vec3 ahead = car.transform().rotation * tav::Vec3(0.0F, 0.0F, 8.0F);
      body.set_velocity(ahead);
    }
  }
}

void run(benchmark::State& state, bool vehicles) {
  tav::Process process(std::make_unique<tav::MemoryStore>(), tav::ProcessOptions{1, 0.02});
  const auto n = state.range(0);
  build(process, n, vehicles);
  for (int i = 0; i < 50; ++i) {
    process.frame(); // bodies made, first contacts out of the way
  }
  for (auto _ : state) {
    process.frame(); // one frame of 0.02 s: exactly one physics step
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_PhysicsStep(benchmark::State& state) { run(state, false); }
BENCHMARK(BM_PhysicsStep)->Arg(0)->Arg(30)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same with each body driven by a vehicle controller.
void BM_VehicleStep(benchmark::State& state) { run(state, true); }
BENCHMARK(BM_VehicleStep)->Arg(1)->Arg(30)->Arg(300)->Unit(benchmark::kMicrosecond);

} // namespace
