#include "client/static_scenery.hpp"

#include "client/vehicle_models.hpp"
#include "platform/animation.hpp"
#include "platform/nav.hpp"
#include "platform/object.hpp"
#include "platform/physics.hpp"
#include "platform/vehicle.hpp"
#include "platform/world.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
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

// Parts whose tops are this low lie on the ground: roads, pavements and their kerbs, the markings.
constexpr float ground_top = 0.35F;

/// Where along one of a part's axes (from -0.5 to 0.5) the squares' edges
/// cross it, with both ends: at most `most` cuts.
constexpr int most_cuts = 64;
int cuts_along(const MeshPart& part, int axis, float side, std::array<float, most_cuts + 2>& at) {
  const glm::vec4& a = part.local[axis];
  const glm::vec4& c = part.local[3];
  // Along the level direction the axis mostly runs in.
  const bool along_x = std::abs(a.x) >= std::abs(a.z);
  const float from = along_x ? c.x - 0.5F * a.x : c.z - 0.5F * a.z;
  const float length = along_x ? a.x : a.z;
  int n = 0;
  at[static_cast<std::size_t>(n++)] = -0.5F;
  if (std::abs(length) > 1e-3F) {
    const float lo = std::min(from, from + length);
    const float hi = std::max(from, from + length);
    for (float edge = (std::floor(lo / side) + 1.0F) * side; edge < hi - 1e-3F && n <= most_cuts;
         edge += side) {
      at[static_cast<std::size_t>(n++)] = (edge - from) / length - 0.5F;
    }
  }
  at[static_cast<std::size_t>(n++)] = 0.5F;
  std::sort(at.begin(), at.begin() + n);
  return n;
}

/// `part` cut where the cells' edges cross it, so a road or the ground lies
/// in the batches of the squares it crosses, in their cells, and each piece
/// is drawn with the headlights near it, not every one in the town.
template <typename Add> void cut_to_cells(const MeshPart& part, Add&& add) {
  if (part.mesh != UnitMesh::box && part.mesh != UnitMesh::plane) {
    add(PartCut{});
    return;
  }
  std::array<float, most_cuts + 2> xs{};
  std::array<float, most_cuts + 2> zs{};
  const int nx = cuts_along(part, 0, StaticScenery::ground_piece, xs);
  const int nz = cuts_along(part, 2, StaticScenery::ground_piece, zs);
  for (int i = 0; i + 1 < nx; ++i) {
    for (int k = 0; k + 1 < nz; ++k) {
      const auto x0 = xs[static_cast<std::size_t>(i)];
      const auto x1 = xs[static_cast<std::size_t>(i + 1)];
      const auto z0 = zs[static_cast<std::size_t>(k)];
      const auto z1 = zs[static_cast<std::size_t>(k + 1)];
      add(PartCut{x0, x1, z0, z1});
    }
  }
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
  // A stop's marker comes and goes with the passengers, and bobs while it shows.
  if (renderer.primitive == Primitive::capsule || renderer.model == Model::person ||
      renderer.model == Model::rider || renderer.model == Model::stop_marker ||
      is_vehicle_model(renderer.model)) {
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
  standing_.clear();
  // A square's standing parts and its ground, each by cell, gathered apart and joined once all are in.
  constexpr auto cells = static_cast<std::size_t>(cells_across * cells_across);
  struct Square {
    std::array<PartBatch, cells> standing;
    std::array<PartBatch, cells> ground;
  };
  std::map<std::pair<int, int>, Square> squares;
  const auto square_of = [](Vec3 at) {
    return std::pair{static_cast<int>(std::floor(at.x / square)),
                     static_cast<int>(std::floor(at.z / square))};
  };
  const auto cell_of = [](Vec3 at, std::pair<int, int> key) {
    const auto along = [](float v, int first) {
      return std::clamp(static_cast<int>(std::floor((v - static_cast<float>(first) * square) / cell)), 0,
                        cells_across - 1);
    };
    return static_cast<std::size_t>(along(at.z, key.second) * cells_across + along(at.x, key.first));
  };
  for (const ObjectParts& o : objects) {
    if (!candidate(o)) {
      continue;
    }
    const auto own = parts_of(o, parts);
    held_.push_back({o.id, true, static_cast<std::uint32_t>(held_parts_.size()), o.count});
    held_parts_.insert(held_parts_.end(), own.begin(), own.end());
    held_ids_.push_back(o.id);
    // The square and cell of the object's first part: an object is never split between squares.
    const Vec3 at{own.front().local[3]};
    const std::pair key = square_of(at);
    const std::size_t in_cell = cell_of(at, key);
    for (const MeshPart& part : own) {
      if (bounds_of(part).max.y >= ground_top) {
        squares[key].standing[in_cell].add(meshes, part);
        continue;
      }
      // What lies on the ground goes by where each piece of it lies.
      cut_to_cells(part, [&](const PartCut& piece) {
        const Vec3 centre{part.local *
                          glm::vec4(0.5F * (piece.x0 + piece.x1), 0.0F, 0.5F * (piece.z0 + piece.z1), 1.0F)};
        const std::pair piece_key = square_of(centre);
        squares[piece_key].ground[cell_of(centre, piece_key)].add(meshes, part, piece);
      });
    }
  }
  pieces_.clear();
  first_piece_.assign(1, 0);
  for (auto& [key, cells_of] : squares) {
    PartBatch batch;
    const auto join = [&](const PartBatch& part) {
      if (!part.empty()) {
        pieces_.push_back({static_cast<std::uint32_t>(batch.indices().size()),
                           static_cast<std::uint32_t>(part.indices().size()), part.bounds()});
        batch.append(part);
      }
    };
    std::for_each(cells_of.standing.begin(), cells_of.standing.end(), join);
    standing_.push_back(batch.indices().size());
    std::for_each(cells_of.ground.begin(), cells_of.ground.end(), join);
    first_piece_.push_back(pieces_.size());
    batches_.push_back(std::move(batch));
  }
  std::sort(held_ids_.begin(), held_ids_.end());
}

} // namespace tav::client
