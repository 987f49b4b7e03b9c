/*
 * Runs the platform's sink, swap and rise as a small state machine over shared flags. A browse
 * call records the direction, sets goDown and moves the catalogue's selection; the physics steps
 * then lower the platform and keep asking the catalogue to swap. The catalogue answers by clearing
 * goDown and setting ComeUp, which starts the return.
 */
#include "game/showroom/ShowroomPlatformRotate.hpp"

#include "game/showroom/auto_manager.hpp"
#include "platform/object.hpp"
#include "platform/process.hpp"
#include "platform/time.hpp"

#include <algorithm>

namespace tav::game {

namespace {
// Clamping t keeps the result between a and b. From 0 towards -3, a t of 0.04 gives -0.12.
float lerp(float a, float b, double t) { return a + (b - a) * static_cast<float>(std::clamp(t, 0.0, 1.0)); }

auto_manager* catalogue(Process& p) { return p.globals().get<auto_manager_record>().Static.get(); }
} // namespace

void ShowroomPlatformRotate::on_first_frame() {
  auto& shared = process().globals().get<ShowroomPlatformRotate_record>();
  shared.goDown = false;
  shared.ComeUp = false;
  shared.NextOrPrevious = "Next";
}

// The platform cycles even at the first or last vehicle: the same one comes back up.
void ShowroomPlatformRotate::nxt() {
  auto& shared = process().globals().get<ShowroomPlatformRotate_record>();
  shared.NextOrPrevious = "Next";
  shared.goDown = true;
  if (auto_manager* showroom = catalogue(process())) {
    showroom->nxt();
  }
}

void ShowroomPlatformRotate::pre() {
  auto& shared = process().globals().get<ShowroomPlatformRotate_record>();
  shared.NextOrPrevious = "Previous";
  shared.goDown = true;
  if (auto_manager* showroom = catalogue(process())) {
    showroom->pre();
  }
}

void ShowroomPlatformRotate::move_towards(float height, float yaw, double height_rate, double yaw_rate) {
  Object& own = object();
  const Vec3 at = own.world_position();
  const Vec3 turn = own.transform().euler_degrees();
  const float h = lerp(at.y, height, height_rate);
  const float turned = lerp(turn.y, yaw, yaw_rate);
  if (Object* platform = target.get()) {
    platform->set_world_position(Vec3{at.x, h, at.z});
  }
  own.transform().set_euler_degrees(Vec3{turn.x, turned, turn.z});
}

void ShowroomPlatformRotate::on_physics_step() {
  Process& p = process();
  auto& shared = p.globals().get<ShowroomPlatformRotate_record>();
  const double dt = Clock::physics_step;
  if (shared.goDown) {
    // A browse during the rise turns it back into a sink; from here only a swap in this same step
    // can set the flag again.
    shared.ComeUp = false;
    const Object* platform = target.get();
    // The catalogue applies its own lower limit of -2.75 to its platform, so a request made at
    // -2.3 changes nothing and is repeated in the next step.
    if (platform != nullptr && platform->world_position().y < swap_below) {
      p.log().line("GOING DOWN");
      if (auto_manager* showroom = catalogue(p)) {
        if (shared.NextOrPrevious == "Next") {
          showroom->showNextcar();
        } else if (shared.NextOrPrevious == "Previous") {
          showroom->showPreviouscar();
        }
      }
    }
    move_towards(low_height, low_yaw, 2.0 * dt, dt);
  }
  // Also in the step in which the catalogue has just set it.
  if (shared.ComeUp) {
    move_towards(0.0F, resting_yaw, 2.0 * dt, dt);
  }
}

} // namespace tav::game
