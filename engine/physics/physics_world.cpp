// The Box2D world behind PhysicsWorld. Components only hold settings and a
// little state; everything Box2D lives here, kept in step with them once
// per physics step (sync), then stepped, written back and reported.
//
// Triggers are not Box2D sensors: Box2D makes no contact between a kinematic
// and a static body, so a held taxi would "leave" the stop it is held in.
// Trigger fixtures collide with nothing; after each step the trigger pass
// (trigger_pass.hpp) works out the pairs anew for the bodies that moved, and
// they are compared with the previous step's.
//
// Held bodies far from everything that could touch them (parking.hpp) leave
// Box2D's world for one that is never stepped, and are moved as Box2D would
// move them, by LoneMotion.
//
// Colliders without a rigid body (the buildings, the stops' volumes, the
// walls) never move, so they are fixtures of one fixed Box2D body per block
// of the town, not a body each: Box2D's step walks every body, and a town of
// thousands of fixed bodies would cost it more than all its moving ones. A
// fixture tells what it is through its collider entry, as every fixture
// does; nothing reported sees the body it hangs on.

#include "engine/physics/parking.hpp"
#include "engine/physics/physics_entries.hpp"
#include "engine/physics/plane.hpp"
#include "engine/physics/trigger_pass.hpp"
#include "platform/object.hpp"
#include "platform/world.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tav {

namespace {

constexpr int velocity_iterations = 8;
constexpr int position_iterations = 3;
// Metres a side of the square blocks whose fixed colliders share a body:
// a handful of the town's streets, so that taking one collider away (a
// fixture unlinked from its body's list) stays cheap and the shapes' own
// coordinates stay small.
constexpr float block_size = 128.0F;

using physics::BodyEntry;
using physics::ColliderEntry;
using physics::entry_of;
using physics::Pair;

struct Hit {
  Ref<Collider> a;
  Ref<Collider> b;
  b2Vec2 normal; ///< from a towards b
  b2Vec2 points[b2_maxManifoldPoints];
  int point_count = 0;
  b2Vec2 velocity_a;
  b2Vec2 velocity_b;
};

bool live(const Component& c) {
  const Object& o = c.object();
  return c.enabled() && o.active_in_hierarchy() && !o.is_pending_destroy();
}

/// Every created component of an active object that is not being destroyed.
template <class Step> void notify(Object& object, Step step) {
  if (!object.active_in_hierarchy() || object.is_pending_destroy()) {
    return;
  }
  const auto& components = object.components();
  const std::size_t count = components.size(); // a handler may add components
  for (std::size_t i = 0; i < count; ++i) {
    Component& c = *components[i];
    if (c.created() && c.enabled()) {
      step(c);
    }
  }
}

} // namespace

struct PhysicsWorld::Impl final : b2ContactListener {
  b2World world{b2Vec2(0.0F, 0.0F)};
  std::vector<std::unique_ptr<BodyEntry>> bodies;
  std::vector<std::unique_ptr<ColliderEntry>> colliders;
  std::unordered_map<const RigidBody*, BodyEntry*> body_of;
  std::unordered_map<std::uint64_t, b2Body*> blocks; ///< the fixed body of each block, by its cell
  std::vector<Hit> hits;
  std::vector<Hit> delivering; // the hits being reported; kept to keep its capacity
  std::vector<Pair> overlaps;  // sorted
  std::vector<Pair> scratch;
  std::vector<Pair> left; // this step's leaves and enters; kept to keep their capacity
  std::vector<Pair> entered;
  physics::TriggerPass triggers;
  physics::Parking parking{world};
  bool park_far_bodies = true;
  std::uint64_t next_serial = 1;
  struct Forced {
    b2Body* body;
    b2Vec2 force;
    float torque;
  };
  std::vector<Forced> forced; // the forces given for this step, taken away after it
  // The collider pass has nothing to do while no collider came or went, no
  // body came, went or was switched, and no component's liveness changed.
  bool colliders_due = true;
  std::uint64_t colliders_seen = 0; ///< the world's liveness changes at the last pass

  Impl() {
    // Room for the contacts and trigger overlaps of a busy town, taken once,
    // so the first crowded step does not grow them mid-frame.
    constexpr std::size_t contacts = 64;
    constexpr std::size_t overlapping = 256;
    hits.reserve(contacts);
    delivering.reserve(contacts);
    for (std::vector<Pair>* pairs : {&overlaps, &scratch, &left, &entered}) {
      pairs->reserve(overlapping);
    }
    world.SetContactListener(this);
    world.SetAllowSleeping(true);
    world.SetAutoClearForces(false); // clear_forces() does it for the few that hold one
  }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl() override { world.SetContactListener(nullptr); }

  // [SECTION] keeping Box2D in step with the components

  static b2BodyType type_of(BodyKind kind) {
    switch (kind) {
    case BodyKind::fixed:
      return b2_staticBody;
    case BodyKind::kinematic:
      return b2_kinematicBody;
    case BodyKind::dynamic:
    case BodyKind::count:
      break;
    }
    return b2_dynamicBody;
  }

  void place(BodyEntry& e, Object& object) {
    const Vec3 position = object.world_position();
    const Quat rotation = object.world_rotation();
    const float yaw = physics::yaw_of(rotation);
    e.tilt = glm::inverse(physics::yaw_rotation(yaw)) * rotation;
    e.turn.forget(); // a new tilt
    e.written_position = position;
    e.written_rotation = rotation;
    if (e.parked) {
      e.lone.set_transform(physics::to_plane(position), physics::to_angle(yaw));
      e.lone.set_awake(true);
      e.b2_position = e.lone.position();
      e.b2_angle = e.lone.angle;
    } else if (e.b2 != nullptr) {
      e.b2->SetTransform(physics::to_plane(position), physics::to_angle(yaw));
      e.b2->SetAwake(true);
      e.b2_position = e.b2->GetPosition();
      e.b2_angle = e.b2->GetAngle();
    }
  }

  void create_body(BodyEntry& e, RigidBody& rb) {
    b2BodyDef def;
    def.type = type_of(rb.kind);
    const float yaw = physics::yaw_of(rb.object().world_rotation());
    def.position = physics::to_plane(rb.object().world_position());
    def.angle = physics::to_angle(yaw);
    def.linearDamping = rb.linear_damping;
    def.angularDamping = rb.angular_damping;
    def.fixedRotation = rb.freeze_rotation;
    auto& state = state_of(rb);
    def.linearVelocity = physics::to_plane(state.velocity);
    def.angularVelocity = physics::to_angle(state.angular_velocity);
    state.velocity_set = false;
    state.kind_changed = false;
    e.b2 = world.CreateBody(&def);
    e.kind = rb.kind;
    e.mass_stale = true;
    place(e, rb.object());
  }

  void detach(ColliderEntry& c) {
    triggers.invalidate();
    if (c.fixture != nullptr) {
      c.fixture->GetBody()->DestroyFixture(c.fixture);
      c.fixture = nullptr;
      if (c.owner != nullptr) {
        c.owner->mass_stale = true;
        if (c.owner->parked) {
          physics::Parking::refit(*c.owner);
        }
      }
    }
    c.owner = nullptr;
  }

  void destroy_body(BodyEntry& e) {
    for (auto& c : colliders) {
      if (c->owner == &e) {
        detach(*c);
      }
    }
    if (e.b2 != nullptr) {
      e.b2->GetWorld()->DestroyBody(e.b2); // a parked body's is the parking one
      e.b2 = nullptr;
    }
  }

  /// The fixed body of the block round `at`, made when first needed.
  b2Body* block_at(b2Vec2 at) {
    const auto x = static_cast<std::int32_t>(std::floor(at.x / block_size));
    const auto y = static_cast<std::int32_t>(std::floor(at.y / block_size));
    const std::uint64_t key =
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32U) | static_cast<std::uint32_t>(y);
    b2Body*& body = blocks[key];
    if (body == nullptr) {
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position = b2Vec2(static_cast<float>(x) * block_size, static_cast<float>(y) * block_size);
      body = world.CreateBody(&def);
    }
    return body;
  }

  /// The nearest rigid body on the collider's object or above it.
  BodyEntry* owner_of(const Collider& collider) {
    for (const Object* o = &collider.object(); o != nullptr; o = o->parent()) {
      if (const auto* rb = o->get<RigidBody>()) {
        const auto found = body_of.find(rb);
        return found == body_of.end() ? nullptr : found->second;
      }
    }
    return nullptr;
  }

  static bool has_body_above(const Collider& collider) {
    for (const Object* o = &collider.object(); o != nullptr; o = o->parent()) {
      if (o->get<RigidBody>() != nullptr) {
        return true;
      }
    }
    return false;
  }

  void attach(ColliderEntry& c, Collider& collider) {
    BodyEntry* owner = owner_of(collider);
    b2Body* body = nullptr;
    if (owner != nullptr) {
      if (!owner->in_world()) {
        return; // the body is not in the world now; try again next step
      }
      body = owner->b2;
    } else {
      if (has_body_above(collider)) {
        return; // its body has not been registered yet
      }
      body = block_at(physics::to_plane(collider.object().world_position()));
    }

    // The shape in the body's frame, from where the collider's object is now.
    // A parked body's Box2D pose is where it was parked: it is where its motion says.
    const bool parked = owner != nullptr && owner->parked;
    const Object& o = collider.object();
    const Vec3 centre = o.world_position() + o.world_rotation() * collider.center;
    const b2Vec2 local =
        b2MulT(parked ? owner->lone.transform() : body->GetTransform(), physics::to_plane(centre));
    const float angle = physics::to_angle(physics::yaw_of(o.world_rotation())) -
                        (parked ? owner->lone.angle : body->GetAngle());

    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef def;
    if (collider.shape == ColliderShape::circle) {
      circle.m_p = local;
      circle.m_radius = std::max(collider.radius, b2_linearSlop);
      def.shape = &circle;
    } else {
      const float hx = std::max(collider.size.x * 0.5F, b2_linearSlop);
      const float hz = std::max(collider.size.z * 0.5F, b2_linearSlop);
      box.SetAsBox(hx, hz, local, angle);
      def.shape = &box;
    }
    def.friction = collider.friction;
    def.restitution = collider.bounciness;
    def.density = collider.is_trigger ? 0.0F : 1.0F;
    def.isSensor = collider.is_trigger;
    if (collider.is_trigger) {
      def.filter.maskBits = 0; // found by the overlap pass, never by Box2D's contacts
    }
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
    c.fixture = body->CreateFixture(&def);
    c.owner = owner;
    triggers.invalidate();
    if (owner != nullptr) {
      owner->mass_stale = true;
      owner->pairs_stale = true;
      if (owner->parked) {
        physics::Parking::refit(*owner);
      }
    }
  }

  static void fix_mass(BodyEntry& e, const RigidBody& rb) {
    e.mass_stale = false;
    if (e.b2->GetType() != b2_dynamicBody) {
      return;
    }
    b2MassData data;
    e.b2->GetMassData(&data);
    const float mass = std::max(rb.mass, 1e-3F);
    if (data.mass > 0.0F) {
      data.I *= mass / data.mass;
    } else {
      data.center.SetZero();
      data.I = mass; // a body with no solid shape: a point a metre out
    }
    data.mass = mass;
    e.b2->SetMassData(&data);
  }

  void drop_pairs_of(const ColliderEntry& c) {
    triggers.invalidate();
    std::erase_if(overlaps, [&c](const Pair& p) { return p.a == &c || p.b == &c; });
  }

  void sync() {
    for (auto& entry : bodies) {
      BodyEntry& e = *entry;
      RigidBody* rb = e.body.get();
      if (rb == nullptr) {
        destroy_body(e);
        e.dead = true;
        colliders_due = true;
        continue;
      }
      const bool on = live(*rb);
      auto& state = state_of(*rb);
      if (e.parked && (!on || state.kind_changed || e.kind != rb->kind)) {
        parking.unpark(e);
      }
      if (e.b2 == nullptr) {
        if (!on) {
          continue;
        }
        create_body(e, *rb);
        colliders_due = true;
      }
      if (e.in_world() != on) {
        colliders_due = true;
        e.b2->SetEnabled(on);
        if (on) {
          place(e, rb->object());
        }
      }
      if (!on) {
        continue;
      }
      if (state.kind_changed || e.kind != rb->kind) {
        e.b2->SetType(type_of(rb->kind));
        e.kind = rb->kind;
        e.mass_stale = true;
        state.kind_changed = false;
        triggers.invalidate(); // a trigger may have become fixed, or stopped being
      }
      if (e.b2->IsFixedRotation() != rb->freeze_rotation) {
        e.b2->SetFixedRotation(rb->freeze_rotation);
      }
      e.b2->SetLinearDamping(rb->linear_damping);
      e.b2->SetAngularDamping(rb->angular_damping);
      if (e.kind != BodyKind::fixed) {
        // The game moved the object: the body jumps there.
        Object& o = rb->object();
        if (o.world_position() != e.written_position || o.world_rotation() != e.written_rotation) {
          place(e, o);
        }
      }
    }
    std::erase_if(bodies, [this](const std::unique_ptr<BodyEntry>& e) {
      if (e->dead) {
        std::erase_if(body_of, [&e](const auto& kv) { return kv.second == e.get(); });
      }
      return e->dead;
    });

    sync_colliders();
    // Everything is where the game put it: what could touch a parked body now comes back.
    if (park_far_bodies) {
      parking.unpark_near(bodies);
    }

    for (auto& entry : bodies) {
      BodyEntry& e = *entry;
      RigidBody* rb = e.body.get();
      if (!e.in_world() || rb == nullptr) {
        continue;
      }
      if (e.mass_stale) {
        fix_mass(e, *rb);
      }
      apply_commands(e, *rb);
    }
  }

  void sync_colliders() {
    const World* world_of = colliders.empty() ? nullptr : colliders.front()->collider.world();
    const std::uint64_t changes = world_of == nullptr ? 0 : world_of->liveness_changes();
    if (!colliders_due && changes == colliders_seen) {
      return;
    }
    colliders_seen = changes;
    colliders_due = false;
    for (auto& entry : colliders) {
      ColliderEntry& c = *entry;
      Collider* collider = c.collider.get();
      if (collider == nullptr) {
        drop_pairs_of(c);
        detach(c);
        c.dead = true;
        continue;
      }
      const bool body_gone = c.owner != nullptr && !c.owner->in_world();
      if (c.fixture != nullptr && (!live(*collider) || body_gone)) {
        detach(c);
      }
      if (c.fixture == nullptr && live(*collider)) {
        attach(c, *collider);
        // Waiting for its body: it tries again next step.
        colliders_due = colliders_due || c.fixture == nullptr;
      }
    }
    std::erase_if(colliders, [](const std::unique_ptr<ColliderEntry>& c) { return c->dead; });
  }

  void apply_commands(BodyEntry& e, RigidBody& rb) {
    auto& state = state_of(rb);
    e.commanded = state.velocity_set;
    if (state.velocity_set) {
      state.velocity_set = false;
      if (e.parked) {
        e.lone.set_linear_velocity(physics::to_plane(state.velocity));
        e.lone.set_angular_velocity(physics::to_angle(state.angular_velocity));
        e.lone.set_awake(true);
      } else {
        e.b2->SetLinearVelocity(physics::to_plane(state.velocity));
        e.b2->SetAngularVelocity(physics::to_angle(state.angular_velocity));
        e.b2->SetAwake(true);
      }
    }
    const b2Vec2 force = physics::to_plane(state.force);
    if (e.kind == BodyKind::dynamic && force.LengthSquared() > 0.0F) {
      // The force acts at the object's origin; Box2D's centre of mass may lie elsewhere.
      const b2Vec2 arm = e.b2->GetPosition() - e.b2->GetWorldCenter();
      const float torque = physics::turning_moment(arm, force);
      e.b2->ApplyForceToCenter(force, true);
      e.b2->ApplyTorque(physics::to_angle(torque), true);
      forced.push_back(Forced{e.b2, force, physics::to_angle(torque)});
    }
    state.force = Vec3(0.0F);
  }

  // Box2D's own clearing walks every body, the town's thousands of fixed ones
  // too, though only a dynamic body ever holds a force and only the ones given
  // one here hold one. Each holds exactly what it was given (added to zero),
  // so taking it away again leaves exactly zero, as clearing would; a body put
  // to sleep by the step was cleared by Box2D already and takes nothing.
  void clear_forces() {
    for (const Forced& f : forced) {
      if (!std::isfinite(f.force.x) || !std::isfinite(f.force.y) || !std::isfinite(f.torque)) {
        world.ClearForces(); // what was given cannot be taken away again exactly
        break;
      }
      f.body->ApplyForceToCenter(-f.force, false);
      f.body->ApplyTorque(-f.torque, false);
    }
    forced.clear();
  }

  // [SECTION] after the step

  void write_back() {
    for (auto& entry : bodies) {
      BodyEntry& e = *entry;
      RigidBody* rb = e.body.get();
      if (rb == nullptr || !e.in_world() || e.kind == BodyKind::fixed) {
        continue;
      }
      auto& state = state_of(*rb);
      const b2Vec2 velocity = e.parked ? e.lone.velocity : e.b2->GetLinearVelocity();
      const float spin = e.parked ? e.lone.angular_velocity : e.b2->GetAngularVelocity();
      state.velocity = physics::from_plane(velocity);
      state.angular_velocity = physics::from_angle(spin);
      const b2Vec2 p = e.transform().p;
      const float angle = e.parked ? e.lone.angle : e.b2->GetAngle();
      if (p == e.b2_position && angle == e.b2_angle) {
        continue;
      }
      e.b2_position = p;
      e.b2_angle = angle;
      Object& o = rb->object();
      o.set_world_position(Vec3(p.x, o.world_position().y, p.y));
      o.set_world_rotation(
          e.turn.of(angle, [&e](float a) { return physics::yaw_rotation(physics::from_angle(a)) * e.tilt; }));
      e.written_position = o.world_position();
      e.written_rotation = o.world_rotation();
    }
  }

  void BeginContact(b2Contact* contact) override {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (fa->IsSensor() || fb->IsSensor()) {
      return;
    }
    Hit hit;
    hit.a = entry_of(fa)->collider;
    hit.b = entry_of(fb)->collider;
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    hit.normal = manifold.normal;
    hit.point_count = contact->GetManifold()->pointCount;
    for (int i = 0; i < hit.point_count; ++i) {
      hit.points[i] = manifold.points[i];
    }
    const b2Vec2 at = hit.point_count > 0 ? hit.points[0] : fa->GetBody()->GetPosition();
    hit.velocity_a = fa->GetBody()->GetLinearVelocityFromWorldPoint(at);
    hit.velocity_b = fb->GetBody()->GetLinearVelocityFromWorldPoint(at);
    hits.push_back(hit);
  }

  static Object* body_object(const Collider& c) {
    for (Object* o = &c.object(); o != nullptr; o = o->parent()) {
      if (o->get<RigidBody>() != nullptr) {
        return o;
      }
    }
    return &c.object();
  }

  static void report(Collider& self, Collider& other, const Hit& hit, float sign) {
    Object* receiver = body_object(self);
    Collision collision;
    collision.other = &other.object();
    const b2Vec2 relative = sign > 0.0F ? hit.velocity_a - hit.velocity_b : hit.velocity_b - hit.velocity_a;
    collision.relative_velocity = physics::from_plane(relative);
    const float y = receiver->world_position().y;
    for (int i = 0; i < hit.point_count; ++i) {
      // The normal runs from a to b; each side gets it pointing at itself.
      collision.contacts.push_back(
          ContactPoint{physics::from_plane(hit.points[i], y), physics::from_plane(-sign * hit.normal)});
    }
    notify(*receiver, [&collision](Component& c) { c.on_collision(collision); });
  }

  void deliver_hits() {
    // Handlers may make new contacts (a body moved by hand); those wait for the next step.
    delivering.clear();
    delivering.swap(hits);
    for (const Hit& hit : delivering) {
      Collider* a = hit.a.get();
      Collider* b = hit.b.get();
      if (a == nullptr || b == nullptr) {
        continue;
      }
      report(*a, *b, hit, 1.0F);
      if (hit.a.get() != nullptr && hit.b.get() != nullptr) {
        report(*b, *a, hit, -1.0F);
      }
    }
  }

  static void tell(ColliderEntry& self, ColliderEntry& other, bool entered) {
    Collider* a = self.collider.get();
    Collider* b = other.collider.get();
    if (a == nullptr || b == nullptr) {
      return;
    }
    Object& other_object = b->object();
    notify(a->object(), [&](Component& c) {
      entered ? c.on_trigger_enter(other_object) : c.on_trigger_leave(other_object);
    });
  }

  void deliver_overlaps() {
    triggers.find(world, bodies, colliders, overlaps, scratch);
    left.clear();
    entered.clear();
    std::set_difference(overlaps.begin(), overlaps.end(), scratch.begin(), scratch.end(),
                        std::back_inserter(left));
    std::set_difference(scratch.begin(), scratch.end(), overlaps.begin(), overlaps.end(),
                        std::back_inserter(entered));
    overlaps.swap(scratch);
    for (const Pair& p : left) {
      // Taken out of the world (hidden, disabled) is not leaving.
      if (p.a->fixture != nullptr && p.b->fixture != nullptr) {
        tell(*p.a, *p.b, false);
        tell(*p.b, *p.a, false);
      }
    }
    for (const Pair& p : entered) {
      tell(*p.a, *p.b, true);
      tell(*p.b, *p.a, true);
    }
  }
};

PhysicsWorld::PhysicsWorld(bool park_far_bodies) : impl_(std::make_unique<Impl>()) {
  impl_->park_far_bodies = park_far_bodies;
}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::add(RigidBody& body) {
  if (const auto found = impl_->body_of.find(&body); found != impl_->body_of.end()) {
    if (found->second->body.get() == &body) {
      return;
    }
    // A destroyed body's address, used again: the old entry goes at the next sync.
    impl_->body_of.erase(found);
  }
  auto entry = std::make_unique<BodyEntry>();
  entry->body = body.object().ref_to(body);
  impl_->body_of.emplace(&body, entry.get());
  impl_->bodies.push_back(std::move(entry));
}

void PhysicsWorld::add(Collider& collider) {
  auto entry = std::make_unique<ColliderEntry>();
  entry->collider = collider.object().ref_to(collider);
  entry->serial = impl_->next_serial++;
  impl_->colliders.push_back(std::move(entry));
  impl_->colliders_due = true;
}

void PhysicsWorld::step(float seconds) {
  impl_->sync();
  impl_->world.Step(seconds, velocity_iterations, position_iterations);
  impl_->clear_forces();
  physics::Parking::step_parked(impl_->bodies, seconds);
  impl_->write_back();
  impl_->deliver_hits();
  impl_->deliver_overlaps();
  if (impl_->park_far_bodies) {
    impl_->parking.park_far(impl_->bodies, seconds);
  }
}

void PhysicsWorld::forget_dead() {
  for (auto& c : impl_->colliders) {
    if (c->collider.get() == nullptr) {
      impl_->drop_pairs_of(*c);
      impl_->detach(*c);
      c->dead = true;
    }
  }
  std::erase_if(impl_->colliders, [](const std::unique_ptr<ColliderEntry>& c) { return c->dead; });
  impl_->colliders_due = true;
  for (auto& e : impl_->bodies) {
    if (e->body.get() == nullptr) {
      impl_->destroy_body(*e);
      e->dead = true;
    }
  }
  std::erase_if(impl_->bodies, [this](const std::unique_ptr<BodyEntry>& e) {
    if (e->dead) {
      std::erase_if(impl_->body_of, [&e](const auto& kv) { return kv.second == e.get(); });
    }
    return e->dead;
  });
}

std::size_t PhysicsWorld::body_count() const {
  return static_cast<std::size_t>(std::count_if(impl_->bodies.begin(), impl_->bodies.end(),
                                                [](const auto& e) { return e->body.get() != nullptr; }));
}

std::size_t PhysicsWorld::parked_count() const {
  return static_cast<std::size_t>(
      std::count_if(impl_->bodies.begin(), impl_->bodies.end(), [](const auto& e) { return e->parked; }));
}

std::size_t PhysicsWorld::collider_count() const {
  return static_cast<std::size_t>(std::count_if(impl_->colliders.begin(), impl_->colliders.end(),
                                                [](const auto& c) { return c->collider.get() != nullptr; }));
}

} // namespace tav
