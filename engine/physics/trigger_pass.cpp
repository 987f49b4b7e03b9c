#include "engine/physics/trigger_pass.hpp"

#include <algorithm>
#include <cmath>

namespace tav::physics {

namespace {

// Boxes are looked up a little larger than they are: b2TestOverlap counts
// shapes a hair apart as touching, and a box must find every trigger the
// exact test would.
constexpr float lookup_margin = 0.05F;
constexpr std::int32_t most_cells_across = 1024;
// Metres a body's clear box reaches past its fixture: a car at town speed
// crosses that in a score of steps before it looks the grid up again.
constexpr float clear_pad = 4.0F;
// Metres past a parked body's reach for the rounding of where its shapes are.
constexpr float reach_slack = 0.01F;

bool inside(const b2AABB& box, const b2AABB& outer) {
  return box.lowerBound.x >= outer.lowerBound.x && box.lowerBound.y >= outer.lowerBound.y &&
         box.upperBound.x <= outer.upperBound.x && box.upperBound.y <= outer.upperBound.y;
}

b2AABB box_of(const b2Fixture& fixture, const b2Transform& xf) {
  b2AABB box;
  fixture.GetShape()->ComputeAABB(&box, xf, 0);
  box.lowerBound -= b2Vec2(lookup_margin, lookup_margin);
  box.upperBound += b2Vec2(lookup_margin, lookup_margin);
  return box;
}

bool same_body(const ColliderEntry& x, const ColliderEntry& y) {
  return x.fixture->GetBody() == y.fixture->GetBody();
}

} // namespace

std::int32_t TriggerPass::column(float x) const {
  return std::clamp(static_cast<std::int32_t>(std::floor((x - origin_.x) / cell_)), 0, columns_ - 1);
}

std::int32_t TriggerPass::row(float y) const {
  return std::clamp(static_cast<std::int32_t>(std::floor((y - origin_.y) / cell_)), 0, rows_ - 1);
}

void TriggerPass::rebuild(const std::vector<std::unique_ptr<ColliderEntry>>& colliders) {
  fixed_.clear();
  riding_.clear();
  for (const auto& entry : colliders) {
    ColliderEntry& c = *entry;
    if (c.fixture == nullptr || !c.fixture->IsSensor()) {
      continue;
    }
    const b2Body& body = *c.fixture->GetBody();
    if (body.GetType() == b2_staticBody) {
      fixed_.push_back(Placed{&c, box_of(*c.fixture, body.GetTransform())});
    } else {
      riding_.push_back(Placed{&c, {}});
    }
  }
  stamp_.assign(fixed_.size(), 0);
  ++generation_;
  columns_ = 0;
  rows_ = 0;
  cell_start_.assign(1, 0);
  items_.clear();
  if (fixed_.empty()) {
    return;
  }
  b2AABB all = fixed_.front().box;
  for (const Placed& p : fixed_) {
    all.Combine(p.box);
  }
  const b2Vec2 extent = all.upperBound - all.lowerBound;
  cell_ = std::max({16.0F, extent.x / most_cells_across, extent.y / most_cells_across});
  origin_ = all.lowerBound;
  columns_ = std::max(1, static_cast<std::int32_t>(std::ceil(extent.x / cell_)));
  rows_ = std::max(1, static_cast<std::int32_t>(std::ceil(extent.y / cell_)));
  // Counting sort of the triggers into every cell their box covers.
  cell_start_.assign(static_cast<std::size_t>(columns_ * rows_) + 1, 0);
  const auto each_cell = [this](const b2AABB& box, auto visit) {
    for (std::int32_t z = row(box.lowerBound.y); z <= row(box.upperBound.y); ++z) {
      for (std::int32_t x = column(box.lowerBound.x); x <= column(box.upperBound.x); ++x) {
        visit(static_cast<std::size_t>(z * columns_ + x));
      }
    }
  };
  for (const Placed& p : fixed_) {
    each_cell(p.box, [this](std::size_t c) { ++cell_start_[c + 1]; });
  }
  for (std::size_t c = 1; c < cell_start_.size(); ++c) {
    cell_start_[c] += cell_start_[c - 1];
  }
  items_.resize(static_cast<std::size_t>(cell_start_.back()));
  std::vector<std::int32_t>& fill = filling_;
  fill.assign(cell_start_.begin(), cell_start_.end() - 1);
  for (std::size_t i = 0; i < fixed_.size(); ++i) {
    each_cell(fixed_[i].box, [&](std::size_t c) {
      items_[static_cast<std::size_t>(fill[c]++)] = static_cast<std::int32_t>(i);
    });
  }
}

void TriggerPass::test(ColliderEntry& x, ColliderEntry& y, std::vector<Pair>& now) const {
  const bool x_first = x.fixture->IsSensor() && (!y.fixture->IsSensor() || x.serial < y.serial);
  ColliderEntry& trigger = x_first ? x : y;
  ColliderEntry& other = x_first ? y : x;
  if (!b2TestOverlap(trigger.fixture->GetShape(), 0, other.fixture->GetShape(), 0, transform_of(trigger),
                     transform_of(other))) {
    return;
  }
  const bool lower = trigger.serial < other.serial;
  now.push_back(Pair{lower ? trigger.serial : other.serial, lower ? other.serial : trigger.serial,
                     lower ? &trigger : &other, lower ? &other : &trigger});
}

void TriggerPass::look_around(b2World& world, BodyEntry& body, std::vector<Pair>& now) {
  const b2Transform xf = body.transform();
  // A parked body carries no trigger, and its fixtures' boxes lie within its
  // reach of where it is: while the square of that reach stays in its clear
  // box and away from the riding triggers, no fixture of it meets anything,
  // and no shape's box is worked out. (The reach was measured from a box
  // round each shape, so it holds at every heading.)
  if (body.parked && !body.parked_trigger && body.clear_generation == generation_) {
    const float r = body.parked_reach + lookup_margin + reach_slack;
    const b2AABB around{xf.p - b2Vec2(r, r), xf.p + b2Vec2(r, r)};
    if (inside(around, body.clear) && std::none_of(riding_.begin(), riding_.end(), [&](const Placed& p) {
          return b2TestOverlap(around, p.box);
        })) {
      return;
    }
  }
  for (b2Fixture* f = body.b2->GetFixtureList(); f != nullptr; f = f->GetNext()) {
    ColliderEntry& mine = *entry_of(f);
    const b2AABB box = box_of(*f, xf);
    // The fixed triggers where it is.
    // Inside its clear box nothing fixed can touch it: a fixed box apart
    // from the clear box is apart from every box within it.
    if (columns_ > 0 && !(body.clear_generation == generation_ && inside(box, body.clear)) &&
        b2TestOverlap(box, b2AABB{origin_, origin_ + b2Vec2(cell_ * static_cast<float>(columns_),
                                                            cell_ * static_cast<float>(rows_))})) {
      const std::uint32_t lookup = ++lookup_;
      // The cells of a wider box: every trigger touching the fixture is
      // there too, and when none touches the wider box it becomes the clear one.
      b2AABB wide = box;
      wide.lowerBound -= b2Vec2(clear_pad, clear_pad);
      wide.upperBound += b2Vec2(clear_pad, clear_pad);
      bool clear = true;
      // Worked out once: the stamps written below could otherwise be the grid's own fields.
      const std::int32_t z0 = row(wide.lowerBound.y);
      const std::int32_t z1 = row(wide.upperBound.y);
      const std::int32_t x0 = column(wide.lowerBound.x);
      const std::int32_t x1 = column(wide.upperBound.x);
      const std::int32_t columns = columns_;
      const std::int32_t* start = cell_start_.data();
      const std::int32_t* items = items_.data();
      std::uint32_t* stamp = stamp_.data();
      const Placed* fixed = fixed_.data();
      for (std::int32_t z = z0; z <= z1; ++z) {
        for (std::int32_t x = x0; x <= x1; ++x) {
          const auto c = static_cast<std::size_t>(z * columns + x);
          for (std::int32_t k = start[c]; k < start[c + 1]; ++k) {
            const auto i = static_cast<std::size_t>(items[k]);
            if (!b2TestOverlap(wide, fixed[i].box)) {
              continue;
            }
            clear = false;
            if (stamp[i] == lookup || !b2TestOverlap(box, fixed[i].box)) {
              continue;
            }
            stamp[i] = lookup;
            test(*fixed[i].collider, mine, now);
          }
        }
      }
      if (clear) {
        body.clear = wide;
        body.clear_generation = generation_;
      }
    }
    // The triggers riding on other bodies, wherever those are.
    for (const Placed& p : riding_) {
      if (p.collider->owner != &body && !same_body(*p.collider, mine) && b2TestOverlap(box, p.box)) {
        test(*p.collider, mine, now);
      }
    }
    // A trigger of its own finds the fixed walls and the bodies in Box2D's
    // world. Parked bodies are not there; they stay far from every body
    // that carries a trigger.
    if (f->IsSensor()) {
      struct Query final : b2QueryCallback {
        const TriggerPass* pass;
        ColliderEntry* trigger;
        std::vector<Pair>* out;
        bool ReportFixture(b2Fixture* fixture) override {
          ColliderEntry& other = *entry_of(fixture);
          if (!same_body(*trigger, other)) {
            pass->test(*trigger, other, *out);
          }
          return true;
        }
      } query;
      query.pass = this;
      query.trigger = &mine;
      query.out = &now;
      world.QueryAABB(&query, box);
    }
  }
}

void TriggerPass::find(b2World& world, const std::vector<std::unique_ptr<BodyEntry>>& bodies,
                       const std::vector<std::unique_ptr<ColliderEntry>>& colliders,
                       const std::vector<Pair>& before, std::vector<Pair>& now) {
  const bool afresh = stale_;
  if (stale_) {
    rebuild(colliders);
    stale_ = false;
  }
  moved_.clear();
  for (const auto& entry : bodies) {
    BodyEntry& e = *entry;
    e.moved = false;
    if (!e.parked && (!e.in_world() || e.is_static())) { // a parked body is held, never fixed
      continue;
    }
    const b2Transform xf = e.transform();
    if (afresh || e.pairs_stale || !(xf.p == e.checked.p) || xf.q.s != e.checked.q.s ||
        xf.q.c != e.checked.q.c) {
      e.moved = true;
      e.checked = xf;
      e.pairs_stale = false;
      moved_.push_back(&e);
    }
  }
  for (Placed& p : riding_) {
    p.box = box_of(*p.collider->fixture, transform_of(*p.collider));
  }

  now.clear();
  if (!afresh) {
    const auto moved = [](const ColliderEntry* c) { return c->owner != nullptr && c->owner->moved; };
    for (const Pair& p : before) {
      if (p.a->fixture != nullptr && p.b->fixture != nullptr && !moved(p.a) && !moved(p.b)) {
        now.push_back(p);
      }
    }
  }
  for (BodyEntry* e : moved_) {
    look_around(world, *e, now);
  }
  std::sort(now.begin(), now.end());
  now.erase(std::unique(now.begin(), now.end()), now.end());
}

} // namespace tav::physics
