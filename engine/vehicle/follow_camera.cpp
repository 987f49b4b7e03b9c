#include "platform/object.hpp"
#include "platform/process.hpp"
#include "platform/vehicle.hpp"

#include <cmath>

namespace tav {

void FollowCamera::on_after_frame() {
  const Object* followed = target.get();
  if (followed == nullptr) {
    return;
  }
  // Only the heading: the view should not pitch and roll with the body.
  const Vec3 ahead = followed->world_rotation() * Vec3(0.0F, 0.0F, 1.0F);
  const Quat heading = heading_rotation(heading_of(ahead));
  const Vec3 place = followed->world_position() + heading * Vec3(0.0F, height, -distance);
  const Vec3 now = object().world_position();
  const auto dt = static_cast<float>(process().clock().delta_time());
  if (glm::length(place - now) > snap_distance) {
    object().set_world_position(place);
    object().set_world_rotation(heading);
    return;
  }
  // Frame-rate independent easing: the same path at 30 or 60 frames a second.
  const float share = 1.0F - std::exp(-smoothing * dt);
  object().set_world_position(now + (place - now) * share);
  object().set_world_rotation(glm::slerp(object().world_rotation(), heading, share));
}

} // namespace tav
