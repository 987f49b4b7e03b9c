#pragma once
// Where the 3D view looks from: the first active Camera of the world. A
// camera on a follow rig looks a little down at what it follows, so the taxi
// sits in the lower half and the road ahead shows; on a screen narrower than
// square the view keeps a field across and the rig's view rises and looks
// further ahead (view_camera.cpp). Without a camera (the menu and the
// opening scene today) a fixed view over the origin.
// A follow view keeps the taxi in sight over a car behind (view_clearance.hpp).

#include "platform/math.hpp"
#include "platform/world.hpp"

#include <glm/mat4x4.hpp>

namespace tav::client {

struct ViewCamera {
  Vec3 eye{0.0F};
  glm::mat4 view{1.0F};
  glm::mat4 projection{1.0F};
};

class ClearView;

/// The view of `world` for a window of `aspect` (width over height). With
/// `clear`, a follow view rises and closes in over what stands behind the
/// taxi, eased over `dt` seconds.
[[nodiscard]] ViewCamera view_camera(const World& world, float aspect, ClearView* clear = nullptr,
                                     float dt = 0.0F);

/// The full transform of `object`: every ancestor's position, rotation and scale.
[[nodiscard]] glm::mat4 world_matrix(const Object& object);

} // namespace tav::client
