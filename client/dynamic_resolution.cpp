#include "client/dynamic_resolution.hpp"

#include <algorithm>
#include <cmath>

namespace tav::client {

namespace {
// A frame over the budget by a fifth (missing every other refresh at least)
// counts one up, any other one down: ten more long frames than short ones
// lower the resolution, so a hitch of a few frames does not.
constexpr double too_long = 1.2;
constexpr int long_frames = 10;
// Two seconds of frames within a twentieth of the budget: there is room.
constexpr double room = 1.05;
constexpr int room_frames = 120;
constexpr float lower_by = 0.85F;
constexpr float raise_by = 1.1F;
// A tab that was hidden, or a load: not a frame to judge by.
constexpr double not_a_frame_ms = 250.0;
} // namespace

void DynamicResolution::set_device_ratio(float device_ratio) {
  const float device = std::isfinite(device_ratio) && device_ratio > 0.0F ? device_ratio : 1.0F;
  if (device == device_) {
    return;
  }
  // Another screen (or zoom): judged afresh from the finest it allows.
  device_ = device;
  canvas_ = std::min(device_, finest_canvas);
  scene_ = canvas_;
  long_ = 0;
  short_ = 0;
}

void DynamicResolution::lower() {
  const float coarsest = std::min(canvas_, coarsest_scene);
  if (scene_ > coarsest) {
    scene_ = std::max(coarsest, scene_ * lower_by);
    return;
  }
  canvas_ = std::max(std::min(device_, 1.0F), canvas_ * lower_by);
  scene_ = std::min(canvas_, coarsest_scene);
}

void DynamicResolution::raise() {
  const float finest = std::min(device_, finest_canvas);
  if (canvas_ < finest) {
    canvas_ = std::min(finest, canvas_ * raise_by);
    return;
  }
  scene_ = std::min(canvas_, scene_ * raise_by);
}

void DynamicResolution::frame_took(double ms) {
  if (!(ms > 0.0) || ms > not_a_frame_ms) {
    return;
  }
  const bool slow = ms > budget_ms * too_long;
  long_ = slow ? long_ + 1 : std::max(0, long_ - 1);
  short_ = ms < budget_ms * room ? short_ + 1 : 0;
  if (long_ >= long_frames) {
    lower();
    long_ = 0;
    short_ = 0;
  } else if (short_ >= room_frames) {
    raise();
    short_ = 0;
  }
}

} // namespace tav::client
