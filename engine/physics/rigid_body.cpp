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

Vec3 RigidBody::point_velocity(Vec3 world_point) const {
  const Vec3 arm = world_point - object().world_position();
  const float w = state_.angular_velocity;
  return state_.velocity + Vec3(w * arm.z, 0.0F, -w * arm.x);
}

void RigidBody::add_force(Vec3 force) { state_.force += Vec3(force.x, 0.0F, force.z); }

void RigidBody::add_force_at(Vec3 force, Vec3 world_point) {
  add_force(force);
  state_.torque += physics::turning_moment(physics::to_plane(world_point - object().world_position()),
                                           physics::to_plane(force));
}

void RigidBody::add_torque(float newton_metres) { state_.torque += newton_metres; }

void RigidBody::on_create() { process().physics_world().add(*this); }

void Collider::on_create() { process().physics_world().add(*this); }

} // namespace tav
