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

void DynamicResolution::set_lowest(float lowest) {
  lowest_ = std::isnan(lowest) ? 1.0F : std::clamp(lowest, 0.05F, 1.0F);
  scale_ = std::clamp(scale_, lowest_, 1.0F);
}

void DynamicResolution::frame_took(double ms) {
  if (!(ms > 0.0) || ms > not_a_frame_ms) {
    return;
  }
  const bool slow = ms > budget_ms * too_long;
  long_ = slow ? long_ + 1 : std::max(0, long_ - 1);
  short_ = ms < budget_ms * room ? short_ + 1 : 0;
  if (long_ >= long_frames) {
    scale_ = std::max(lowest_, scale_ * lower_by);
    long_ = 0;
    short_ = 0;
  } else if (short_ >= room_frames) {
    scale_ = std::min(1.0F, scale_ * raise_by);
    short_ = 0;
  }
}

} // namespace tav::client
