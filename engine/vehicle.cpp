#include "platform/vehicle.hpp"

#include "platform/hash.hpp"
#include "platform/object.hpp"

namespace tav {

void VehicleController::hash_state(StateHasher& hasher) const {
  hasher.add(player_controlled);
  hasher.add(speed_kmh);
}

void DrivingControls::hash_state(StateHasher& hasher) const {
  hasher.add(input.steer_by_tilt);
  hasher.add(input.steer_by_wheel);
}

void FollowCamera::on_after_frame() {
  const Object* followed = target.get();
  if (followed == nullptr) {
    return;
  }
  const Quat heading = followed->world_rotation();
  object().set_world_position(followed->world_position() + heading * Vec3(0.0F, height, -distance));
  object().set_world_rotation(heading);
}

void TrafficSpawner::hash_state(StateHasher& hasher) const { hasher.add(spawn_chance); }

} // namespace tav
