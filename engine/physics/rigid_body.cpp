#include "engine/physics/plane.hpp"
#include "platform/object.hpp"
#include "platform/process.hpp"

namespace tav {

void RigidBody::set_kinematic(bool held) {
  if (kind == BodyKind::fixed || held == is_kinematic()) {
    return;
  }
  kind = held ? BodyKind::kinematic : BodyKind::dynamic;
  // Held or released, the body starts from rest: a held taxi does not drift
  // and a released one does not shoot off with what it had before.
  state_.velocity = Vec3(0.0F);
  state_.angular_velocity = 0.0F;
  state_.velocity_set = true;
  state_.kind_changed = true;
}

void RigidBody::set_velocity(Vec3 velocity) {
  state_.velocity = Vec3(velocity.x, 0.0F, velocity.z);
  state_.velocity_set = true;
}

void RigidBody::set_angular_velocity(float radians_per_second) {
  state_.angular_velocity = radians_per_second;
  state_.velocity_set = true;
}

void RigidBody::add_force(Vec3 force) { state_.force += Vec3(force.x, 0.0F, force.z); }

void RigidBody::on_create() { process().physics_world().add(*this); }

void Collider::on_create() { process().physics_world().add(*this); }

} // namespace tav
