#pragma once
// What the physics world keeps about each body and collider between steps.

#include "engine/physics/lone_motion.hpp"
#include "platform/handle.hpp"
#include "platform/math.hpp"
#include "platform/physics.hpp"

#include <box2d/box2d.h>

#include <cstdint>

namespace tav::physics {

struct BodyEntry;

struct ColliderEntry {
  Ref<Collider> collider;
  std::uint64_t serial = 0;
  b2Fixture* fixture = nullptr;
  BodyEntry* owner = nullptr; ///< the rigid body it belongs to; nullptr when fixed on its own
  bool dead = false;
};

struct BodyEntry {
  Ref<RigidBody> body;
  b2Body* b2 = nullptr;
  BodyKind kind = BodyKind::dynamic;
  Vec3 written_position{0.0F};
  Quat written_rotation{1.0F, 0.0F, 0.0F, 0.0F};
  Quat tilt{1.0F, 0.0F, 0.0F, 0.0F}; ///< the part of the object's rotation that is not heading
  // Box2D's pose when the object was last in step with it: a body that did
  // not move leaves its object's transform exactly as it was.
  b2Vec2 b2_position{0.0F, 0.0F};
  float b2_angle = 0.0F;
  // The heading rotation (with the tilt) last written for a Box2D angle: a
  // body that moved without turning is given it again without a sine.
  Kept<float, Quat> turn;
  bool mass_stale = true;
  bool dead = false;

  /// Out of Box2D's world (its body disabled), moved by `lone` instead.
  bool parked = false;
  LoneMotion lone;
  // While parked its Box2D body stands still, so what its fixtures reach
  // from its origin, and whether one is a trigger, hold until they change.
  float parked_reach = 0.0F;
  bool parked_trigger = false;
  bool commanded = false; ///< its velocity was set for this step

  // The trigger pass: where its overlaps were last worked out.
  b2Transform checked;
  bool pairs_stale = true;
  bool moved = false; ///< its overlaps are worked out anew this step
  bool carries_trigger = false;
  // A box round it that no fixed trigger touches, as of the pass's
  // `clear_generation`: while its fixtures stay inside, there is nothing
  // fixed to look up.
  b2AABB clear{};
  std::uint32_t clear_generation = 0;

  /// In the world as far as the game is concerned: in Box2D's, or parked.
  [[nodiscard]] bool in_world() const { return b2 != nullptr && (parked || b2->IsEnabled()); }
  [[nodiscard]] b2Transform transform() const { return parked ? lone.transform() : b2->GetTransform(); }
  [[nodiscard]] bool is_static() const { return b2 == nullptr || b2->GetType() == b2_staticBody; }
};

inline ColliderEntry* entry_of(b2Fixture* fixture) {
  return reinterpret_cast<ColliderEntry*>(fixture->GetUserData().pointer);
}

/// The transform a collider's shape is at now.
inline b2Transform transform_of(const ColliderEntry& c) {
  return c.owner != nullptr ? c.owner->transform() : c.fixture->GetBody()->GetTransform();
}

/// A trigger and what overlaps it, by collider serial.
struct Pair {
  std::uint64_t first = 0; ///< the lower serial
  std::uint64_t second = 0;
  ColliderEntry* a = nullptr;
  ColliderEntry* b = nullptr;
  friend bool operator<(const Pair& l, const Pair& r) {
    return l.first != r.first ? l.first < r.first : l.second < r.second;
  }
  friend bool operator==(const Pair& l, const Pair& r) { return l.first == r.first && l.second == r.second; }
};

} // namespace tav::physics
