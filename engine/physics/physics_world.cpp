// The Box2D world behind PhysicsWorld. Components only hold settings and a
// little state; everything Box2D lives here, kept in step with them once
// per physics step (sync), then stepped, written back and reported.
//
// Triggers are not Box2D sensors: Box2D makes no contact between a kinematic
// and a static body, so a held taxi would "leave" the stop it is held in.
// Trigger fixtures collide with nothing, and after each step every trigger
// asks the broad phase what overlaps it; the pairs are compared with the
// previous step's.

#include "engine/physics/plane.hpp"
#include "platform/object.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tav {

namespace {

constexpr int velocity_iterations = 8;
constexpr int position_iterations = 3;

struct BodyEntry;

struct ColliderEntry {
  Ref<Collider> collider;
  std::uint64_t serial = 0;
  b2Fixture* fixture = nullptr;
  BodyEntry* owner = nullptr; ///< the rigid body it belongs to; nullptr when fixed on its own
  b2Body* own_body = nullptr; ///< the fixed body of a collider without a rigid body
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
  bool mass_stale = true;
  bool dead = false;
};

struct Hit {
  Ref<Collider> a;
  Ref<Collider> b;
  b2Vec2 normal; ///< from a towards b
  b2Vec2 points[b2_maxManifoldPoints];
  int point_count = 0;
  b2Vec2 velocity_a;
  b2Vec2 velocity_b;
};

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

bool live(const Component& c) {
  const Object& o = c.object();
  return c.enabled() && o.active_in_hierarchy() && !o.is_pending_destroy();
}

ColliderEntry* entry_of(b2Fixture* fixture) {
  return reinterpret_cast<ColliderEntry*>(fixture->GetUserData().pointer);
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
  std::vector<Hit> hits;
  std::vector<Hit> delivering; // the hits being reported; kept to keep its capacity
  std::vector<Pair> overlaps;  // sorted
  std::vector<Pair> scratch;
  std::vector<Pair> left; // this step's leaves and enters; kept to keep their capacity
  std::vector<Pair> entered;
  std::uint64_t next_serial = 1;

  Impl() {
    world.SetContactListener(this);
    world.SetAllowSleeping(true);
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
      break;
    }
    return b2_dynamicBody;
  }

  void place(BodyEntry& e, Object& object) {
    const Vec3 position = object.world_position();
    const Quat rotation = object.world_rotation();
    const float yaw = physics::yaw_of(rotation);
    e.tilt = glm::inverse(physics::yaw_rotation(yaw)) * rotation;
    e.written_position = position;
    e.written_rotation = rotation;
    if (e.b2 != nullptr) {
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
    auto& state = physics::Bridge::state(rb);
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
    if (c.fixture != nullptr) {
      c.fixture->GetBody()->DestroyFixture(c.fixture);
      c.fixture = nullptr;
      if (c.owner != nullptr) {
        c.owner->mass_stale = true;
      }
    }
    if (c.own_body != nullptr) {
      world.DestroyBody(c.own_body);
      c.own_body = nullptr;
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
      world.DestroyBody(e.b2);
      e.b2 = nullptr;
    }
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
      if (owner->b2 == nullptr || !owner->b2->IsEnabled()) {
        return; // the body is not in the world now; try again next step
      }
      body = owner->b2;
    } else {
      if (has_body_above(collider)) {
        return; // its body has not been registered yet
      }
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position = physics::to_plane(collider.object().world_position());
      def.angle = physics::to_angle(physics::yaw_of(collider.object().world_rotation()));
      c.own_body = world.CreateBody(&def);
      body = c.own_body;
    }

    // The shape in the body's frame, from where the collider's object is now.
    const Object& o = collider.object();
    const Vec3 centre = o.world_position() + o.world_rotation() * collider.center;
    const b2Vec2 local = b2MulT(body->GetTransform(), physics::to_plane(centre));
    const float angle = physics::to_angle(physics::yaw_of(o.world_rotation())) - body->GetAngle();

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
    if (owner != nullptr) {
      owner->mass_stale = true;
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
    std::erase_if(overlaps, [&c](const Pair& p) { return p.a == &c || p.b == &c; });
  }

  void sync() {
    for (auto& entry : bodies) {
      BodyEntry& e = *entry;
      RigidBody* rb = e.body.get();
      if (rb == nullptr) {
        destroy_body(e);
        e.dead = true;
        continue;
      }
      const bool on = live(*rb);
      if (e.b2 == nullptr) {
        if (!on) {
          continue;
        }
        create_body(e, *rb);
      }
      if (e.b2->IsEnabled() != on) {
        e.b2->SetEnabled(on);
        if (on) {
          place(e, rb->object());
        }
      }
      if (!on) {
        continue;
      }
      auto& state = physics::Bridge::state(*rb);
      if (state.kind_changed || e.kind != rb->kind) {
        e.b2->SetType(type_of(rb->kind));
        e.kind = rb->kind;
        e.mass_stale = true;
        state.kind_changed = false;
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

    for (auto& entry : colliders) {
      ColliderEntry& c = *entry;
      Collider* collider = c.collider.get();
      if (collider == nullptr) {
        drop_pairs_of(c);
        detach(c);
        c.dead = true;
        continue;
      }
      const bool body_gone = c.owner != nullptr && (c.owner->b2 == nullptr || !c.owner->b2->IsEnabled());
      if (c.fixture != nullptr && (!live(*collider) || body_gone)) {
        detach(c);
      }
      if (c.fixture == nullptr && live(*collider)) {
        attach(c, *collider);
      }
    }
    std::erase_if(colliders, [](const std::unique_ptr<ColliderEntry>& c) { return c->dead; });

    for (auto& entry : bodies) {
      BodyEntry& e = *entry;
      RigidBody* rb = e.body.get();
      if (e.b2 == nullptr || !e.b2->IsEnabled() || rb == nullptr) {
        continue;
      }
      if (e.mass_stale) {
        fix_mass(e, *rb);
      }
      apply_commands(e, *rb);
    }
  }

  static void apply_commands(BodyEntry& e, RigidBody& rb) {
    auto& state = physics::Bridge::state(rb);
    if (state.velocity_set) {
      state.velocity_set = false;
      e.b2->SetLinearVelocity(physics::to_plane(state.velocity));
      e.b2->SetAngularVelocity(physics::to_angle(state.angular_velocity));
      e.b2->SetAwake(true);
    }
    const b2Vec2 force = physics::to_plane(state.force);
    if (e.kind == BodyKind::dynamic && (force.LengthSquared() > 0.0F || state.torque != 0.0F)) {
      // The torque was taken about the object's origin; Box2D's is about the centre of mass.
      const b2Vec2 arm = e.b2->GetPosition() - e.b2->GetWorldCenter();
      const float torque = state.torque + physics::turning_moment(arm, force);
      e.b2->ApplyForceToCenter(force, true);
      e.b2->ApplyTorque(physics::to_angle(torque), true);
    }
    state.force = Vec3(0.0F);
    state.torque = 0.0F;
  }

  // [SECTION] after the step

  void write_back() {
    for (auto& entry : bodies) {
      BodyEntry& e = *entry;
      RigidBody* rb = e.body.get();
      if (rb == nullptr || e.b2 == nullptr || !e.b2->IsEnabled() || e.kind == BodyKind::fixed) {
        continue;
      }
      auto& state = physics::Bridge::state(*rb);
      state.velocity = physics::from_plane(e.b2->GetLinearVelocity());
      state.angular_velocity = physics::from_angle(e.b2->GetAngularVelocity());
      const b2Vec2 p = e.b2->GetPosition();
      if (p == e.b2_position && e.b2->GetAngle() == e.b2_angle) {
        continue;
      }
      e.b2_position = p;
      e.b2_angle = e.b2->GetAngle();
      Object& o = rb->object();
      o.set_world_position(Vec3(p.x, o.world_position().y, p.y));
      o.set_world_rotation(physics::yaw_rotation(physics::from_angle(e.b2->GetAngle())) * e.tilt);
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

  void find_overlaps() {
    scratch.clear();
    for (auto& entry : colliders) {
      ColliderEntry& t = *entry;
      if (t.fixture == nullptr || !t.fixture->IsSensor()) {
        continue;
      }
      struct Query final : b2QueryCallback {
        ColliderEntry* trigger;
        std::vector<Pair>* out;
        bool ReportFixture(b2Fixture* fixture) override {
          const b2Fixture* own = trigger->fixture;
          const b2Body* a = own->GetBody();
          const b2Body* b = fixture->GetBody();
          ColliderEntry* other = entry_of(fixture);
          if (a == b || (a->GetType() == b2_staticBody && b->GetType() == b2_staticBody)) {
            return true;
          }
          // Two triggers find each other: the one with the lower serial records the pair.
          if (fixture->IsSensor() && other->serial < trigger->serial) {
            return true;
          }
          if (b2TestOverlap(own->GetShape(), 0, fixture->GetShape(), 0, a->GetTransform(),
                            b->GetTransform())) {
            const bool lower = trigger->serial < other->serial;
            out->push_back(Pair{lower ? trigger->serial : other->serial,
                                lower ? other->serial : trigger->serial, lower ? trigger : other,
                                lower ? other : trigger});
          }
          return true;
        }
      } query;
      query.trigger = &t;
      query.out = &scratch;
      world.QueryAABB(&query, t.fixture->GetAABB(0));
    }
    std::sort(scratch.begin(), scratch.end());
    scratch.erase(std::unique(scratch.begin(), scratch.end()), scratch.end());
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
    find_overlaps();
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

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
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
}

void PhysicsWorld::step(float seconds) {
  impl_->sync();
  impl_->world.Step(seconds, velocity_iterations, position_iterations);
  impl_->write_back();
  impl_->deliver_hits();
  impl_->deliver_overlaps();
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

std::size_t PhysicsWorld::collider_count() const {
  return static_cast<std::size_t>(std::count_if(impl_->colliders.begin(), impl_->colliders.end(),
                                                [](const auto& c) { return c->collider.get() != nullptr; }));
}

} // namespace tav
