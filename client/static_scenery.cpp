#include "client/static_scenery.hpp"

#include "client/vehicle_models.hpp"
#include "platform/animation.hpp"
#include "platform/nav.hpp"
#include "platform/object.hpp"
#include "platform/physics.hpp"
#include "platform/vehicle.hpp"
#include "platform/world.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace tav::client {

namespace {
std::span<const MeshPart> parts_of(const ObjectParts& o, std::span<const MeshPart> parts) {
  return parts.subspan(o.first, o.count);
}

bool same_parts(std::span<const MeshPart> a, std::span<const MeshPart> b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

void insert_sorted(std::vector<ObjectId>& ids, ObjectId id) {
  const auto at = std::lower_bound(ids.begin(), ids.end(), id);
  if (at == ids.end() || *at != id) {
    ids.insert(at, id);
  }
}
} // namespace

bool may_stay_still(const Object& object, const MeshRenderer& renderer) {
  // People and vehicles move even where nothing else says so: the showroom's turntable turns its models.
  if (renderer.primitive == Primitive::capsule || renderer.model == Model::person ||
      renderer.model == Model::rider || is_vehicle_model(renderer.model)) {
    return false;
  }
  for (const Object* o = &object; o != nullptr; o = o->parent()) {
    const RigidBody* body = o->get<RigidBody>();
    if ((body != nullptr && body->kind != BodyKind::fixed) || o->get<VehicleController>() != nullptr ||
        o->get<NavAgent>() != nullptr || o->get<ClipAnimation>() != nullptr ||
        o->get<Animator>() != nullptr) {
      return false;
    }
  }
  return true;
}

bool StaticScenery::candidate(const ObjectParts& o) const {
  return o.may_stay && o.count > 0 && !moving(o.id);
}

bool StaticScenery::moving(ObjectId id) const {
  return std::binary_search(moving_.begin(), moving_.end(), id);
}

bool StaticScenery::holds(ObjectId id) const {
  return std::binary_search(held_ids_.begin(), held_ids_.end(), id);
}

bool StaticScenery::update(const World& world, const UnitMeshes& meshes, std::span<const ObjectParts> objects,
                           std::span<const MeshPart> parts) {
  if (unchanged(objects, parts)) {
    return false;
  }
  mark_changed(world, objects, parts);
  rebuild(meshes, objects, parts);
  return true;
}

bool StaticScenery::unchanged(std::span<const ObjectParts> objects, std::span<const MeshPart> parts) const {
  std::size_t next = 0;
  for (const ObjectParts& o : objects) {
    if (!candidate(o)) {
      continue;
    }
    if (next == held_.size() || held_[next].id != o.id ||
        !same_parts(parts_of(o, parts), parts_of(held_[next], held_parts_))) {
      return false;
    }
    ++next;
  }
  return next == held_.size();
}

void StaticScenery::mark_changed(const World& world, std::span<const ObjectParts> objects,
                                 std::span<const MeshPart> parts) {
  std::vector<std::pair<ObjectId, const ObjectParts*>> now;
  for (const ObjectParts& o : objects) {
    if (o.may_stay) {
      now.emplace_back(o.id, &o);
    }
  }
  std::sort(now.begin(), now.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const ObjectParts& held : held_) {
    const auto at = std::lower_bound(now.begin(), now.end(), held.id,
                                     [](const auto& entry, ObjectId id) { return entry.first < id; });
    const bool shown = at != now.end() && at->first == held.id;
    // Hidden but still there counts as a change too: it may well be shown again.
    if (shown ? !same_parts(parts_of(*at->second, parts), parts_of(held, held_parts_))
              : world.alive(held.id)) {
      insert_sorted(moving_, held.id);
    }
  }
  std::erase_if(moving_, [&](ObjectId id) { return !world.alive(id); });
}

void StaticScenery::rebuild(const UnitMeshes& meshes, std::span<const ObjectParts> objects,
                            std::span<const MeshPart> parts) {
  held_.clear();
  held_parts_.clear();
  held_ids_.clear();
  batches_.clear();
  std::map<std::pair<int, int>, std::size_t> squares;
  for (const ObjectParts& o : objects) {
    if (!candidate(o)) {
      continue;
    }
    const auto own = parts_of(o, parts);
    held_.push_back({o.id, true, static_cast<std::uint32_t>(held_parts_.size()), o.count});
    held_parts_.insert(held_parts_.end(), own.begin(), own.end());
    held_ids_.push_back(o.id);
    // The square of the object's first part: an object is never split between batches.
    const Vec3 at{own.front().local[3]};
    const std::pair key{static_cast<int>(std::floor(at.x / square)),
                        static_cast<int>(std::floor(at.z / square))};
    const auto [entry, added] = squares.try_emplace(key, batches_.size());
    if (added) {
      batches_.emplace_back();
    }
    for (const MeshPart& part : own) {
      batches_[entry->second].add(meshes, part);
    }
  }
  std::sort(held_ids_.begin(), held_ids_.end());
}

} // namespace tav::client
