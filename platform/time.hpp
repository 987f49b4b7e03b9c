#pragma once
// The one clock of a process. It alone owns the time scale and its clamping.
// Scaled time drives delayed calls, routines, physics and the game's clocks;
// unscaled time only counts how long the process has run.

#include <cstdint>

namespace tav {

class Clock {
public:
  /// Length of one physics step in scaled seconds.
  static constexpr double physics_step = 0.02;
  /// Physics steps run at most this often per frame; the rest is dropped so a
  /// long frame cannot stall the next one.
  static constexpr int max_physics_steps_per_frame = 8;

  /// `frame_time`: unscaled seconds per frame, fixed for headless runs.
  explicit Clock(double frame_time = 1.0 / 60.0);

  [[nodiscard]] double frame_time() const { return frame_time_; }
  void set_frame_time(double seconds);

  /// 1 in play; 0.001 after a result; 0.0001 and 1e-9 while paused.
  [[nodiscard]] float time_scale() const { return time_scale_; }
  /// Clamped to [0, 100]; NaN is ignored. Takes effect from the next frame.
  void set_time_scale(float scale);

  /// Scaled seconds of the current frame.
  [[nodiscard]] double delta_time() const { return delta_; }
  /// Scaled seconds since the process started.
  [[nodiscard]] double time() const { return time_; }
  /// Unscaled seconds since the process started.
  [[nodiscard]] double unscaled_time() const { return unscaled_; }
  /// Frames begun so far; the first frame is 1.
  [[nodiscard]] std::uint64_t frame() const { return frame_; }

  /// Starts a frame and returns how many physics steps it owes.
  int begin_frame();

private:
  double frame_time_;
  float time_scale_ = 1.0F;
  double delta_ = 0.0;
  double time_ = 0.0;
  double unscaled_ = 0.0;
  double physics_accumulator_ = 0.0;
  std::uint64_t frame_ = 0;
};

} // namespace tav
