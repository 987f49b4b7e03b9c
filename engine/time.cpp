/*
 * Advances game time by one set frame time per call and returns the physics steps now due,
 * carrying any part step over.
 */
#include "platform/time.hpp"

#include <algorithm>
#include <cmath>

namespace tav {

Clock::Clock(double frame_time) : frame_time_(frame_time) {}

void Clock::set_frame_time(double seconds) {
  if (seconds > 0.0 && std::isfinite(seconds)) {
    frame_time_ = seconds;
  }
}

void Clock::set_time_scale(float scale) {
  if (std::isnan(scale)) {
    return;
  }
  time_scale_ = std::clamp(scale, 0.0F, 100.0F);
}

int Clock::begin_frame() {
  ++frame_;
  unscaled_ += frame_time_;
  delta_ = frame_time_ * static_cast<double>(time_scale_);
  time_ += delta_;
  physics_accumulator_ += delta_;
  const double owed = std::floor(physics_accumulator_ / physics_step);
  // Capped while still a double, since casting a huge count to int is undefined.
  const int steps = static_cast<int>(std::min(owed, static_cast<double>(max_physics_steps_per_frame)));
  physics_accumulator_ -= steps * physics_step;
  // Whole steps beyond the cap are dropped, so one long frame leaves no backlog.
  if (physics_accumulator_ >= physics_step) {
    physics_accumulator_ = std::fmod(physics_accumulator_, physics_step);
  }
  return steps;
}

} // namespace tav
