#include "engine/physics/parking.hpp"

#include <algorithm>

namespace tav::physics {

namespace {

// Metres between the reaches of a held body and of the nearest body that
// could touch it: beyond the first it leaves Box2D's world, within the
// second it comes back. A step moves a body at most b2_maxTranslation (2 m),
// so the nearest pair closes by at most 4 m a step; the wide margin keeps
// cars in the world well before the taxi meets them, also after it is
// towed, so Box2D meets contacts in the order it would have anyway.
constexpr float park_margin = 60.0F;
constexpr float return_margin = 50.0F;

/// How far the body's fixtures reach from its origin.
float reach_of(const b2Body& body) {
  float reach = 0.0F;
  const b2Transform& xf = body.GetTransform();
  for (const b2Fixture* f = body.GetFixtureList(); f != nullptr; f = f->GetNext()) {
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, xf, 0);
    const b2Vec2 low = box.lowerBound - xf.p;
    const b2Vec2 high = box.upperBound - xf.p;
    const float x = std::max(std::abs(low.x), std::abs(high.x));
    const float y = std::max(std::abs(low.y), std::abs(high.y));
    reach = std::max(reach, b2Vec2(x, y).Length());
  }
  return reach;
}

bool carries_trigger(const b2Body& body) {
  for (const b2Fixture* f = body.GetFixtureList(); f != nullptr; f = f->GetNext()) {
    if (f->IsSensor()) {
      return true;
    }
  }
  return false;
}

bool slow(const b2Body& body) {
  const b2Vec2 v = body.GetLinearVelocity();
  const float w = body.GetAngularVelocity();
  return w * w <= b2_angularSleepTolerance * b2_angularSleepTolerance &&
         b2Dot(v, v) <= b2_linearSleepTolerance * b2_linearSleepTolerance;
}

} // namespace

void Parking::find_watchers(const std::vector<std::unique_ptr<BodyEntry>>& bodies) {
  watchers_.clear();
  for (const auto& entry : bodies) {
    const BodyEntry& e = *entry;
    if (e.parked || e.b2 == nullptr || !e.b2->IsEnabled() || e.b2->GetType() == b2_staticBody) {
      continue;
    }
    if (e.b2->GetType() == b2_dynamicBody || carries_trigger(*e.b2)) {
      watchers_.push_back(Watcher{e.b2->GetPosition(), reach_of(*e.b2)});
    }
  }
}

bool Parking::within(const BodyEntry& e, float reach, float margin) const {
  const b2Vec2 at = e.transform().p;
  return std::any_of(watchers_.begin(), watchers_.end(), [&](const Watcher& w) {
    const float apart = reach + w.reach + margin;
    return b2DistanceSquared(at, w.at) < apart * apart;
  });
}

void Parking::refit(BodyEntry& e) {
  e.parked_reach = reach_of(*e.b2);
  e.parked_trigger = carries_trigger(*e.b2);
}

b2Body* Parking::move(b2Body& from, b2World& to) {
  b2BodyDef def;
  def.type = from.GetType();
  def.position = from.GetPosition();
  def.angle = from.GetAngle();
  def.linearVelocity = from.GetLinearVelocity();
  def.angularVelocity = from.GetAngularVelocity();
  def.linearDamping = from.GetLinearDamping();
  def.angularDamping = from.GetAngularDamping();
  def.allowSleep = from.IsSleepingAllowed();
  def.awake = from.IsAwake();
  def.fixedRotation = from.IsFixedRotation();
  def.bullet = from.IsBullet();
  def.enabled = false;
  def.userData = from.GetUserData();
  def.gravityScale = from.GetGravityScale();
  b2Body* body = to.CreateBody(&def);
  moving_.clear();
  for (b2Fixture* f = from.GetFixtureList(); f != nullptr; f = f->GetNext()) {
    moving_.push_back(f);
  }
  // Each new fixture goes first in its body's list: made from the last one
  // back, the list keeps its order, and enabling makes the proxies in it.
  for (auto f = moving_.rbegin(); f != moving_.rend(); ++f) {
    b2Fixture& old = **f;
    b2FixtureDef fd;
    fd.shape = old.GetShape();
    fd.userData = old.GetUserData();
    fd.friction = old.GetFriction();
    fd.restitution = old.GetRestitution();
    fd.restitutionThreshold = old.GetRestitutionThreshold();
    fd.density = old.GetDensity();
    fd.isSensor = old.IsSensor();
    fd.filter = old.GetFilterData();
    b2Fixture* made = body->CreateFixture(&fd);
    entry_of(made)->fixture = made;
  }
  if (from.GetType() == b2_dynamicBody) {
    b2MassData mass;
    from.GetMassData(&mass);
    body->SetMassData(&mass);
  }
  from.GetWorld()->DestroyBody(&from);
  return body;
}

void Parking::make_room(std::size_t held) {
  if (held <= room_) {
    return;
  }
  // Box2D's block allocator takes memory in 16 KB chunks, each when what it
  // holds of a size reaches a new high: parked cars reaching a new number
  // would allocate in a steady frame. The lot takes room for every body the
  // world holds, each with a box, once, when the bodies come.
  b2BodyDef def;
  def.type = b2_kinematicBody;
  def.enabled = false;
  b2PolygonShape box;
  box.SetAsBox(1.0F, 1.0F);
  making_.clear();
  for (auto n = static_cast<std::size_t>(lot_.GetBodyCount()); n < held; ++n) {
    b2Body* body = lot_.CreateBody(&def);
    body->CreateFixture(&box, 0.0F);
    making_.push_back(body);
  }
  for (b2Body* body : making_) {
    lot_.DestroyBody(body);
  }
  making_.clear();
  room_ = held;
}

void Parking::unpark(BodyEntry& e) {
  e.b2 = move(*e.b2, world_);
  e.lone.restore(*e.b2);
  e.b2->SetEnabled(true);
  e.parked = false;
}

void Parking::unpark_near(const std::vector<std::unique_ptr<BodyEntry>>& bodies) {
  if (std::none_of(bodies.begin(), bodies.end(), [](const auto& e) { return e->parked; })) {
    return;
  }
  find_watchers(bodies);
  for (const auto& entry : bodies) {
    BodyEntry& e = *entry;
    if (e.parked && (within(e, e.parked_reach, return_margin) || e.parked_trigger)) {
      unpark(e);
    }
  }
}

void Parking::step_parked(const std::vector<std::unique_ptr<BodyEntry>>& bodies, float h) {
  for (const auto& entry : bodies) {
    if (entry->parked) {
      entry->lone.step(h);
    }
  }
}

void Parking::park_far(const std::vector<std::unique_ptr<BodyEntry>>& bodies, float h) {
  make_room(bodies.size());
  find_watchers(bodies);
  for (const auto& entry : bodies) {
    BodyEntry& e = *entry;
    if (e.parked || !e.commanded || e.b2 == nullptr || !e.b2->IsEnabled() ||
        e.b2->GetType() != b2_kinematicBody || carries_trigger(*e.b2) ||
        within(e, reach_of(*e.b2), park_margin)) {
      continue;
    }
    // Its velocity was set before this step, which restarted Box2D's sleep
    // timer; the step then counted it on only if the body was slow.
    e.lone = LoneMotion::of(*e.b2, slow(*e.b2) ? h : 0.0F);
    e.b2->SetEnabled(false);
    e.b2 = move(*e.b2, lot_);
    e.parked = true;
    refit(e);
  }
}

} // namespace tav::physics
