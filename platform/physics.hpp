#pragma once
// Rigid bodies on the level's ground plane. The world is 3D with y up, but
// everything that moves does so on the ground: bodies slide in x and z and
// turn about the up axis, and their height stays whatever the scene gave
// them. The engine steps them in the fixed physics steps of scaled time,
// writes each body's pose back to its object after a step, and then tells
// the components of both objects about the contacts the step produced.
//
//   Object& crate = world.create("crate");
//   crate.add<RigidBody>().mass = 40.0F;
//   crate.add<Collider>().size = {1.0F, 1.0F, 1.0F};
//
// A collider belongs to the nearest rigid body on its object or an ancestor
// (so a vehicle's child "detect" moves with the vehicle); a collider with no
// body above it is fixed in place. Deactivating or destroying an object takes
// its bodies and colliders out of the world without any leave notification;
// showing it again puts them back (and a trigger it overlaps is entered anew).

#include "platform/component.hpp"
#include "platform/handle.hpp"
#include "platform/math.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

namespace tav {

class Object;
class Process;

enum class BodyKind : std::uint8_t {
  fixed,     ///< never moves; a wall, a kerb, a building
  dynamic,   ///< moved by forces and contacts
  kinematic, ///< held: moved only by setting its object's transform; pushes dynamic bodies aside
  count,     ///< not a value: how many there are, for the name table's check
};
template <> struct EnumNames<BodyKind> {
  static constexpr auto rows = std::to_array<NameRow<BodyKind>>({
      {BodyKind::fixed, "fixed"},
      {BodyKind::dynamic, "dynamic"},
      {BodyKind::kinematic, "kinematic"},
  });
  static constexpr auto names = names_of<rows>();
};

/// A body of the ground plane. Velocities are in the plane (y is always 0);
/// the angular velocity is about the up axis, positive turning from +z
/// towards +x (to the right, seen from above).
class RigidBody final : public ComponentOf<RigidBody> {
public:
  BodyKind kind = BodyKind::dynamic;
  float mass = 1.0F;            ///< kg; dynamic bodies only
  float linear_damping = 0.0F;  ///< 1/s
  float angular_damping = 0.0F; ///< 1/s
  /// Keeps the body from turning, whatever hits it.
  bool freeze_rotation = false;

  /// Held: a dynamic body made kinematic stops where it is; released, it is
  /// dynamic again and starts at rest.
  [[nodiscard]] bool is_kinematic() const { return kind == BodyKind::kinematic; }
  void set_kinematic(bool held);

  [[nodiscard]] Vec3 velocity() const { return state_.velocity; }
  void set_velocity(Vec3 velocity);
  [[nodiscard]] float angular_velocity() const { return state_.angular_velocity; }
  void set_angular_velocity(float radians_per_second);

  /// Forces in newtons, world space; they act during the next physics step only.
  void add_force(Vec3 force);

  void on_create() override;

  static constexpr auto fields() {
    using b = RigidBody;
    return std::tuple{field("kind", &b::kind),
                      field("mass", &b::mass),
                      field("linear_damping", &b::linear_damping),
                      field("angular_damping", &b::angular_damping),
                      field("freeze_rotation", &b::freeze_rotation),
                      field("state", &b::state_)};
  }

private:
  // The physics world's own: what it reads and writes between steps. A copy
  // of a template starts afresh: at rest, with no force owed and not yet in
  // any world.
  friend class PhysicsWorld;
  struct State {
    State() = default;
    State(const State& /*other*/) {}
    State& operator=(const State& /*other*/) { return *this; }
    Vec3 velocity{0.0F};
    float angular_velocity = 0.0F;
    Vec3 force{0.0F};
    bool velocity_set = false;
    bool kind_changed = false;

    static constexpr auto fields() {
      return std::tuple{field("velocity", &State::velocity),
                        field("angular_velocity", &State::angular_velocity), field("force", &State::force),
                        field("velocity_set", &State::velocity_set),
                        field("kind_changed", &State::kind_changed)};
    }
  };
  State state_;
};

enum class ColliderShape : std::uint8_t { box, circle, count };
template <> struct EnumNames<ColliderShape> {
  static constexpr auto rows = std::to_array<NameRow<ColliderShape>>({
      {ColliderShape::box, "box"},
      {ColliderShape::circle, "circle"},
  });
  static constexpr auto names = names_of<rows>();
};

/// A collision shape on the ground plane. Sizes are in metres and ignore the
/// object's scale. A trigger does not push anything: it reports
/// on_trigger_enter and on_trigger_leave to the components of its own
/// object and of the other collider's object, each getting the other. Solid
/// colliders report on_collision, once when a contact begins, to the
/// components of both bodies' objects.
class Collider final : public ComponentOf<Collider> {
public:
  ColliderShape shape = ColliderShape::box;
  Vec3 size{1.0F};     ///< box: width (x), height (y, for show), length (z)
  float radius = 0.5F; ///< circle
  Vec3 center{0.0F};   ///< offset in the object's own frame
  bool is_trigger = false;
  float friction = 0.3F;
  float bounciness = 0.0F; ///< 0 dead to 1 fully elastic

  void on_create() override;

  static constexpr auto fields() {
    using c = Collider;
    return std::tuple{field("shape", &c::shape),           field("size", &c::size),
                      field("radius", &c::radius),         field("center", &c::center),
                      field("is_trigger", &c::is_trigger), field("friction", &c::friction),
                      field("bounciness", &c::bounciness)};
  }
};

struct ContactPoint {
  Vec3 point{0.0F};
  /// Level with the ground (y = 0), pointing away from the other object
  /// towards the one that receives the report.
  Vec3 normal{0.0F, 0.0F, 1.0F};
};

/// The points of one contact: two at most on the ground plane, kept in
/// place so reporting a collision allocates nothing.
class ContactPoints {
public:
  static constexpr std::size_t most = 2;
  ContactPoints() = default;
  ContactPoints(std::initializer_list<ContactPoint> points) {
    for (const ContactPoint& p : points) {
      push_back(p);
    }
  }
  void push_back(const ContactPoint& point) {
    if (count_ < most) {
      points_[count_++] = point;
    }
  }
  [[nodiscard]] std::size_t size() const { return count_; }
  [[nodiscard]] bool empty() const { return count_ == 0; }
  [[nodiscard]] const ContactPoint& operator[](std::size_t i) const { return points_[i]; }
  [[nodiscard]] const ContactPoint& front() const { return points_[0]; }
  [[nodiscard]] const ContactPoint* begin() const { return points_.data(); }
  [[nodiscard]] const ContactPoint* end() const { return points_.data() + count_; }

private:
  std::array<ContactPoint, most> points_{};
  std::size_t count_ = 0;
};

/// A solid contact as the collision entry point receives it.
struct Collision {
  Object* other = nullptr; ///< the other collider's object; none for a made-up contact
  /// Velocity of the receiving body relative to the other at the first
  /// contact point, in m/s, as it was when the contact began.
  Vec3 relative_velocity{0.0F};
  ContactPoints contacts;
};

/// The rigid-body world of one level scene. The first body or collider of a
/// scene creates it (Process::physics_world()); the scene's unload ends it.
/// Game code never needs it: it uses the components above.
class PhysicsWorld {
public:
  /// `park_far_bodies`: held bodies far from anything that could touch them
  /// are moved by the engine itself, outside the physics engine's world.
  explicit PhysicsWorld(bool park_far_bodies = true);
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  ~PhysicsWorld();

  void add(RigidBody& body);
  void add(Collider& collider);
  /// One fixed step: takes in what the game changed, moves the bodies,
  /// writes their poses back, then reports the step's contacts.
  void step(float seconds);
  /// Bodies and colliders whose objects are gone are forgotten.
  void forget_dead();
  /// Registered bodies and colliders still alive (active or not).
  [[nodiscard]] std::size_t body_count() const;
  [[nodiscard]] std::size_t collider_count() const;
  /// Held bodies out of Box2D's world for now, far from anything that could
  /// touch them (the engine moves them itself; the game cannot tell).
  [[nodiscard]] std::size_t parked_count() const;
  [[nodiscard]] bool empty() const { return body_count() == 0 && collider_count() == 0; }

private:
  struct Impl;
  /// The one way in to a body's engine state, for this world's steps.
  static RigidBody::State& state_of(RigidBody& body) { return body.state_; }
  std::unique_ptr<Impl> impl_;
};

} // namespace tav
