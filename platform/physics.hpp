#pragma once
// Physics facts the game reads. The rigid-body world itself arrives with the
// vehicle; until then the engine steps no bodies and reports no contacts.

#include "platform/handle.hpp"
#include "platform/math.hpp"

#include <vector>

namespace tav {

class Object;

struct ContactPoint {
  Vec3 point{0.0F};
  Vec3 normal{0.0F, 1.0F, 0.0F};
};

/// A solid contact as the collision entry point receives it.
struct Collision {
  Object* other = nullptr;
  Vec3 relative_velocity{0.0F};
  std::vector<ContactPoint> contacts;
};

} // namespace tav
