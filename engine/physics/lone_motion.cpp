/*
 * Carries a body's motion on outside Box2D: of() copies it from the b2Body, step() advances the
 * copy, and restore() writes it back. The state holds the centre of mass, not the origin, so
 * transform() and set_transform() convert through local_center. Whatever changes angle must also
 * refresh rotation, which transform() trusts.
 */
#include "engine/physics/lone_motion.hpp"

namespace tav::physics {

LoneMotion LoneMotion::of(const b2Body& body, float sleep_time) {
  LoneMotion m;
  m.center = body.GetWorldCenter();
  m.angle = body.GetAngle();
  m.rotation.Set(m.angle);
  m.local_center = body.GetLocalCenter();
  m.velocity = body.GetLinearVelocity();
  m.angular_velocity = body.GetAngularVelocity();
  m.awake = body.IsAwake();
  // Box2D has no getter for its sleep timer, so the caller supplies it.
  m.sleep_time = m.awake ? sleep_time : 0.0F;
  return m;
}

void LoneMotion::restore(b2Body& body) const {
  body.SetTransform(position(), angle);
  body.SetLinearVelocity(velocity);
  body.SetAngularVelocity(angular_velocity);
  // Last, because the velocity setters wake the body when given anything but zero.
  body.SetAwake(awake);
}

b2Transform LoneMotion::transform() const {
  // b2Body::SynchronizeTransform.
  b2Transform xf;
  xf.q = rotation;
  xf.p = center - b2Mul(xf.q, local_center);
  return xf;
}

void LoneMotion::set_transform(b2Vec2 position, float new_angle) {
  // b2Body::SetTransform.
  b2Transform xf;
  xf.q.Set(new_angle);
  xf.p = position;
  center = b2Mul(xf, local_center);
  angle = new_angle;
  rotation = xf.q;
}

void LoneMotion::set_linear_velocity(b2Vec2 v) {
  // A zero velocity leaves a sleeping body asleep.
  if (b2Dot(v, v) > 0.0F) {
    set_awake(true);
  }
  velocity = v;
}

void LoneMotion::set_angular_velocity(float w) {
  if (w * w > 0.0F) {
    set_awake(true);
  }
  angular_velocity = w;
}

void LoneMotion::set_awake(bool flag) {
  awake = flag;
  sleep_time = 0.0F;
  if (!flag) {
    velocity.SetZero();
    angular_velocity = 0.0F;
  }
}

void LoneMotion::step(float h) {
  if (!awake) {
    return; // a sleeping body is in no island
  }
  // Integrate positions, with Box2D's limits on a step's travel.
  b2Vec2 v = velocity;
  float w = angular_velocity;
  const b2Vec2 translation = h * v;
  if (b2Dot(translation, translation) > b2_maxTranslationSquared) {
    const float ratio = b2_maxTranslation / translation.Length();
    // With h = 1/60, 180 m/s would travel 3 m; the ratio 2/3 cuts it to 120 m/s, which the body
    // keeps.
    v *= ratio;
  }
  const float turn = h * w;
  if (turn * turn > b2_maxRotationSquared) {
    const float ratio = b2_maxRotation / b2Abs(turn);
    w *= ratio;
  }
  center += h * v;
  angle += h * w;
  rotation.Set(angle);
  velocity = v;
  angular_velocity = w;

  // The island's sleep check, with the body alone in it.
  constexpr float linear_tolerance = b2_linearSleepTolerance * b2_linearSleepTolerance;
  constexpr float angular_tolerance = b2_angularSleepTolerance * b2_angularSleepTolerance;
  if (angular_velocity * angular_velocity > angular_tolerance ||
      b2Dot(velocity, velocity) > linear_tolerance) {
    sleep_time = 0.0F;
    return;
  }
  sleep_time += h;
  // Sleeping zeroes the velocities, so a slow drift ends here, after this step's movement.
  if (sleep_time >= b2_timeToSleep) {
    set_awake(false);
  }
}

} // namespace tav::physics
