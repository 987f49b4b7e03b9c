/*
 * Places the camera behind its target after each frame, turning the offset by the target's full
 * rotation, without easing.
 */
#include "platform/vehicle.hpp"

#include "platform/object.hpp"

namespace tav {

void FollowCamera::on_after_frame() {
  const Object* followed = target.get();
  if (followed == nullptr) {
    return;
  }
  const Quat heading = followed->world_rotation();
  object().set_world_position(followed->world_position() + heading * Vec3(0.0F, height, -distance));
  object().set_world_rotation(heading);
}

} // namespace tav
