#pragma once
// A held (kinematic) body outside Box2D's world, moved the way Box2D's step
// would move it: alone in its island, touching nothing, Box2D only carries
// its velocity forward, with the same clamps and the same sleep rules. Every
// operation here is Box2D's own, in its order, so a body that leaves the
// world and comes back is where it would have been had it stayed.

#include <box2d/box2d.h>

namespace tav::physics {

struct LoneMotion {
  b2Vec2 center{0.0F, 0.0F}; ///< Box2D's sweep centre
  float angle = 0.0F;
  b2Rot rotation{0.0F}; ///< of `angle`, worked out whenever it changes rather than at every look
  b2Vec2 local_center{0.0F, 0.0F};
  b2Vec2 velocity{0.0F, 0.0F};
  float angular_velocity = 0.0F;
  float sleep_time = 0.0F;
  bool awake = true;

  /// Takes over a body's motion as it stands.
  static LoneMotion of(const b2Body& body, float sleep_time);
  /// Hands the motion back to the body.
  void restore(b2Body& body) const;

  [[nodiscard]] b2Transform transform() const;
  [[nodiscard]] b2Vec2 position() const { return transform().p; }

  // b2Body's setters, for a kinematic body.
  void set_transform(b2Vec2 position, float new_angle);
  void set_linear_velocity(b2Vec2 v);
  void set_angular_velocity(float w);
  void set_awake(bool flag);

  /// One step of `h` seconds, as b2Island::Solve does it for a lone body.
  void step(float h);
};

} // namespace tav::physics
