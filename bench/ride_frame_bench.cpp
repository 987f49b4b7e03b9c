// Frames of a whole ride played by the game's ride driver (run-level free):
// the town with its stops, 30 AI cars, passengers boarding and leaving. Each
// frame is timed and filed as driving, a passenger walk (the taxi held) or a
// popup showing (the score popup up); the target for the standard town is
// 80 µs a frame. Towns of 120 and 1,200 stops show how the cost grows.

#include "content/game_content.hpp"
#include "game/level/ride_driver.hpp"
#include "platform/physics.hpp"
#include "platform/process.hpp"
#include "platform/ride_driver.hpp"
#include "platform/vehicle.hpp"
#include "platform/world.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

// The bench's own questions are kept between frames so they do not hide the
// frame's cost behind a walk over every component.
bool taxi_held(const tav::World& world, tav::Ref<tav::VehicleController>& taxi) {
  if (taxi.get() == nullptr) {
    for (tav::VehicleController* v : world.find_all<tav::VehicleController>()) {
      if (v->player_controlled) {
        taxi = v->object().ref_to(*v);
        break;
      }
    }
  }
  const tav::VehicleController* found = taxi.get();
  const auto* body = found == nullptr ? nullptr : found->object().get<tav::RigidBody>();
  return body != nullptr && body->kind == tav::BodyKind::kinematic;
}

// range(0): stops.
void BM_RideFrame(benchmark::State& state) {
  tav::content::ContentOptions options;
  options.stop_count = static_cast<std::int32_t>(state.range(0));
  options.max_cars = 30;
  tav::Process process(std::make_unique<tav::MemoryStore>());
  tav::content::install(process, options);
  tav::game::ride_driver driver;
  if (!driver.choose(process, "free", 0).empty()) {
    state.SkipWithError("no level");
    return;
  }
  process.frame();
  std::vector<tav::RideEvent> events;
  tav::Ref<tav::Object> popup;
  tav::Ref<tav::VehicleController> taxi;
  double spent[3] = {0, 0, 0};
  std::int64_t counted[3] = {0, 0, 0};
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    driver.before_frame(process);
    process.frame();
    driver.after_frame(process, events);
    const auto t1 = std::chrono::steady_clock::now();
    events.clear();
    if (popup.get() == nullptr) {
      if (tav::Object* found = process.world().find("hud/score")) {
        popup = found->ref();
      }
    }
    const tav::Object* shown = popup.get();
    const int kind =
        taxi_held(process.world(), taxi) ? 1 : (shown != nullptr && shown->active_self() ? 2 : 0);
    spent[kind] += std::chrono::duration<double, std::micro>(t1 - t0).count();
    ++counted[kind];
  }
  const char* names[3] = {"us_driving", "us_walking", "us_popup"};
  for (int k = 0; k < 3; ++k) {
    state.counters[names[k]] = counted[k] == 0 ? 0.0 : spent[k] / static_cast<double>(counted[k]);
  }
  state.counters["walk_frames"] = static_cast<double>(counted[1]);
  state.counters["popup_frames"] = static_cast<double>(counted[2]);
}
BENCHMARK(BM_RideFrame)->Arg(12)->Arg(120)->Arg(1200)->Iterations(30000)->Unit(benchmark::kMicrosecond);

} // namespace
