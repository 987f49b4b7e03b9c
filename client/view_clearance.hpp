#pragma once
// The follow view kept clear of what stands behind the taxi: a car stopped
// close behind would hide the taxi's lower half, so the eye rises until its
// line to the taxi's rear passes over that car's roof, and where rising
// alone would take it too high it closes in as well. The change eases in
// and out, so a car passing behind does not jolt the view.

#include "platform/math.hpp"
#include "platform/world.hpp"

#include <span>
#include <vector>

namespace tav::client {

/// Something standing on the road, as the view sees it.
struct Obstacle {
  Vec3 centre{0.0F};
  float half_length = 2.0F; ///< m along its heading, taken along the view's too
  float half_width = 1.0F;
  float top = 1.5F; ///< height of its roof, world y
};

struct ViewClearance {
  float rise = 0.0F;   ///< m the eye goes up
  float closer = 0.0F; ///< m the eye comes nearer the taxi, along its heading
};

/// What the eye at `eye`, behind `target` (the taxi's centre, `half_length`
/// long, its wheels' height at `ground`) looking along `forward` (level,
/// unit), needs to see the taxi's rear down to its wheels over `obstacles`.
[[nodiscard]] ViewClearance clearance_needed(Vec3 eye, Vec3 target, Vec3 forward, float half_length,
                                             float ground, std::span<const Obstacle> obstacles);

/// Eases toward what the world's traffic behind the followed taxi needs, frame by frame.
class ClearView {
public:
  /// Moves toward what is needed now, over `dt` seconds, and returns where it is.
  ViewClearance update(const World& world, Vec3 eye, const Object& followed, Vec3 forward, float dt);
  [[nodiscard]] ViewClearance now() const { return now_; }

private:
  ViewClearance now_;
  std::vector<Obstacle> near_; ///< reused
};

} // namespace tav::client
