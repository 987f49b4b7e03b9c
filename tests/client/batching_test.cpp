// The renderer's batching without a window: the unit meshes face outwards
// (the face culling relies on it), a batch keeps its triangles facing out
// even through a mirroring matrix, the view skips only what lies outside it,
// the still scenery's batches follow every change of what they hold, and
// the lamps' pools sum the light the shader would.

#include "client/frustum.hpp"
#include "client/light_pools.hpp"
#include "client/part_batch.hpp"
#include "client/shadow_map.hpp"
#include "client/static_scenery.hpp"
#include "client/unit_meshes.hpp"
#include "platform/object.hpp"
#include "platform/physics.hpp"
#include "tests/engine/probe.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>

namespace tav::client {
namespace {

/// The triangles of a batch: how many turn their face (counter-clockwise round it) away from the stored
/// normal.
int inward_triangles(const std::vector<BatchVertex>& v, const std::vector<std::uint32_t>& indices) {
  int inward = 0;
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    const BatchVertex& a = v[indices[t]];
    const Vec3 face =
        glm::cross(v[indices[t + 1]].position - a.position, v[indices[t + 2]].position - a.position);
    inward += glm::dot(face, a.normal + v[indices[t + 1]].normal + v[indices[t + 2]].normal) <= 0.0F ? 1 : 0;
  }
  return inward;
}

TEST(PartBatch, EveryFaceTurnsOutwardsThroughAnyPlacing) {
  const UnitMeshes meshes;
  const glm::mat4 turned = glm::rotate(glm::translate(glm::mat4{1.0F}, Vec3{5, 1, -3}), 0.7F, Vec3{0, 1, 0});
  for (const glm::mat4& placing : {glm::mat4{1.0F}, glm::scale(turned, Vec3{2.0F, 0.5F, 3.0F}),
                                   glm::scale(turned, Vec3{-1.0F, 1.0F, 1.0F})}) {
    for (const UnitMesh mesh : {UnitMesh::box, UnitMesh::sphere, UnitMesh::cylinder, UnitMesh::plane}) {
      PartBatch batch;
      batch.add(meshes, {mesh, placing, white});
      EXPECT_EQ(inward_triangles(batch.vertices(), batch.indices()), 0) << static_cast<int>(mesh);
      for (const BatchVertex& v : batch.vertices()) {
        ASSERT_NEAR(glm::length(v.normal), 1.0F, 1e-4F);
      }
    }
  }
}

TEST(UnitMeshes, BothDetailsWindOutwardsWithinTheirUnit) {
  const UnitMeshes meshes;
  for (const UnitMesh mesh : {UnitMesh::box, UnitMesh::sphere, UnitMesh::cylinder, UnitMesh::plane}) {
    for (const MeshData* data : {&meshes[mesh], &meshes.coarse(mesh)}) {
      const std::vector<MeshVertex>& v = data->vertices;
      int inward = 0;
      for (std::size_t t = 0; t + 2 < data->indices.size(); t += 3) {
        const MeshVertex& a = v[data->indices[t]];
        const Vec3 face = glm::cross(v[data->indices[t + 1]].position - a.position,
                                     v[data->indices[t + 2]].position - a.position);
        inward += glm::dot(face, a.normal) <= 0.0F ? 1 : 0;
      }
      EXPECT_EQ(inward, 0) << static_cast<int>(mesh);
      for (const MeshVertex& vertex : v) {
        const Vec3 p = glm::abs(vertex.position);
        EXPECT_LE(std::max({p.x, p.y, p.z}), 0.5F + 1e-5F) << static_cast<int>(mesh);
      }
    }
    EXPECT_LE(meshes.coarse(mesh).indices.size(), meshes[mesh].indices.size());
  }
  EXPECT_LT(meshes.coarse(UnitMesh::sphere).indices.size(), meshes[UnitMesh::sphere].indices.size() / 2);
}

TEST(PartBatch, PartsLandInWorldSpaceInTheirColours) {
  const UnitMeshes meshes;
  PartBatch batch;
  batch.add(meshes, {UnitMesh::box, glm::translate(glm::mat4{1.0F}, Vec3{10, 0, 0}), Color{1, 0, 0, 1}});
  batch.add(meshes, {UnitMesh::box, glm::scale(glm::mat4{1.0F}, Vec3{2, 4, 2}), Color{0, 0, 1, 1}});
  EXPECT_EQ(batch.bounds().min, Vec3(-1, -2, -1));
  EXPECT_EQ(batch.bounds().max, Vec3(10.5F, 2, 1));
  const std::size_t box = meshes[UnitMesh::box].vertices.size();
  ASSERT_EQ(batch.vertices().size(), 2 * box);
  EXPECT_EQ(batch.vertices().front().color, Vec3(1, 0, 0));
  EXPECT_EQ(batch.vertices().back().color, Vec3(0, 0, 1));
  // The second part's indices point at its own vertices.
  EXPECT_GE(batch.indices().back(), box);
}

TEST(Frustum, SkipsOnlyWhatLiesWhollyOutside) {
  const glm::mat4 view = glm::lookAtLH(Vec3{0, 2, 0}, Vec3{0, 2, 10}, Vec3{0, 1, 0});
  const Frustum frustum(glm::perspectiveLH_NO(glm::radians(60.0F), 16.0F / 9.0F, 0.3F, 900.0F) * view);
  struct Case {
    Vec3 min, max;
    bool seen;
  };
  for (const Case& c : {Case{{-1, 0, 9}, {1, 2, 11}, true},        // ahead
                        Case{{-1, 0, -11}, {1, 2, -9}, false},     // behind
                        Case{{-100, 0, -5}, {100, 1, 5}, true},    // a road under the eye, reaching ahead
                        Case{{60, 0, 9}, {62, 2, 11}, false},      // far off to the side
                        Case{{-1, 0, 950}, {1, 2, 960}, false}}) { // beyond the far plane
    Bounds box;
    box.add(c.min);
    box.add(c.max);
    EXPECT_EQ(frustum.may_see(box), c.seen) << c.min.x << "," << c.min.z;
  }
  EXPECT_FALSE(frustum.may_see(Bounds{}));
}

/// A town of still objects, each one box in its own colour at its position,
/// handed to the scenery as the renderer does each frame.
struct StillTown {
  StillTown() : process(testing::fresh_process()) {
    for (int i = 0; i < 4; ++i) {
      Object& o = world().create("block_" + std::to_string(i));
      o.transform().position = {100.0F * static_cast<float>(i), 0.0F, 0.0F};
      objects.push_back(&o);
      colours.push_back(Color{0.1F * static_cast<float>(i), 0.5F, 0.5F, 1.0F});
      shown.push_back(true);
    }
  }

  World& world() { return process->world(); }

  /// One frame: true when the batches were rebuilt.
  bool frame() {
    parts.clear();
    handed.clear();
    for (std::size_t i = 0; i < objects.size(); ++i) {
      if (!shown[i]) {
        continue;
      }
      const auto first = static_cast<std::uint32_t>(parts.size());
      parts.push_back(
          {UnitMesh::box, glm::translate(glm::mat4{1.0F}, objects[i]->transform().position), colours[i]});
      handed.push_back({objects[i]->id(), true, first, 1});
    }
    return scenery.update(world(), meshes, handed, parts);
  }

  [[nodiscard]] std::size_t held() const {
    std::size_t n = 0;
    for (const Object* o : objects) {
      n += scenery.holds(o->id()) ? 1 : 0;
    }
    return n;
  }

  /// The colours the batches draw, one per vertex.
  [[nodiscard]] bool batches_show(Color c) const {
    for (const PartBatch& batch : scenery.batches()) {
      for (const BatchVertex& v : batch.vertices()) {
        if (v.color == Vec3(c.r, c.g, c.b)) {
          return true;
        }
      }
    }
    return false;
  }

  std::unique_ptr<Process> process;
  UnitMeshes meshes;
  StaticScenery scenery;
  std::vector<Object*> objects;
  std::vector<Color> colours;
  std::vector<bool> shown;
  std::vector<MeshPart> parts;
  std::vector<ObjectParts> handed;
};

TEST(StillScenery, IsBuiltOnceAndKeptWhileNothingChanges) {
  StillTown s;
  EXPECT_TRUE(s.frame());
  EXPECT_EQ(s.held(), 4U);
  // 100 m apart: each block is in a square of its own.
  EXPECT_EQ(s.scenery.batches().size(), 4U);
  EXPECT_FALSE(s.frame());
  EXPECT_FALSE(s.frame());
}

TEST(StillScenery, AnObjectThatChangesLeavesTheBatchesForGood) {
  struct Case {
    const char* what;
    void (*change)(StillTown&);
  };
  for (const Case& c : {Case{"recoloured",
                             [](StillTown& s) {
                               s.colours[1] = Color{1, 0, 0, 1};
                             }},
                        Case{"moved", [](StillTown& s) { s.objects[1]->transform().position.y = 3.0F; }},
                        Case{"hidden", [](StillTown& s) { s.shown[1] = false; }}}) {
    StillTown s;
    ASSERT_TRUE(s.frame());
    const Color before = s.colours[1];
    c.change(s);
    EXPECT_TRUE(s.frame()) << c.what;
    EXPECT_FALSE(s.scenery.holds(s.objects[1]->id())) << c.what;
    EXPECT_FALSE(s.batches_show(before)) << c.what << ": the batches still draw it as it was";
    EXPECT_EQ(s.held(), 3U) << c.what;
    // Changing again, or shown again, it is drawn with the moving objects, costing no rebuild.
    s.shown[1] = true;
    s.objects[1]->transform().position.x += 1.0F;
    EXPECT_FALSE(s.frame()) << c.what;
    EXPECT_FALSE(s.scenery.holds(s.objects[1]->id())) << c.what;
  }
}

TEST(StillScenery, NewcomersJoinButWhatIsKnownToMoveIsNeverHeld) {
  StillTown s;
  s.frame();
  // A newcomer enters on the next frame; one known to move stays out.
  Object& fresh = s.world().create("fresh");
  s.objects.push_back(&fresh);
  s.colours.push_back(Color{0, 1, 0, 1});
  s.shown.push_back(true);
  EXPECT_TRUE(s.frame());
  EXPECT_TRUE(s.scenery.holds(fresh.id()));
  EXPECT_TRUE(s.batches_show(Color{0, 1, 0, 1}));

  Object& car = s.world().create("car");
  car.add<RigidBody>();
  MeshRenderer& mesh = car.add<MeshRenderer>();
  EXPECT_FALSE(may_stay_still(car, mesh));
  Object& on_car = s.world().create("sign", &car);
  EXPECT_FALSE(may_stay_still(on_car, on_car.add<MeshRenderer>()));
  Object& wall = s.world().create("wall");
  wall.add<RigidBody>().kind = BodyKind::fixed;
  EXPECT_TRUE(may_stay_still(wall, wall.add<MeshRenderer>()));
  Object& walker = s.world().create("walker");
  MeshRenderer& body = walker.add<MeshRenderer>();
  body.primitive = Primitive::capsule;
  EXPECT_FALSE(may_stay_still(walker, body));
}

TEST(StillScenery, WhatLiesOnTheGroundIsCutIntoSquaresAndDrawnAfterWhatStands) {
  StillTown s;
  // A road 200 m long through the first block's square, and a tall wall as long.
  Object& road = s.world().create("road");
  Object& wall = s.world().create("wall");
  const std::vector<ObjectParts> handed{{road.id(), true, 0, 1}, {wall.id(), true, 1, 1}};
  const std::vector<MeshPart> parts{
      {UnitMesh::box, glm::scale(glm::translate(glm::mat4{1.0F}, Vec3{0, 0.05F, 0}), Vec3{8, 0.1F, 200}),
       white},
      {UnitMesh::box, glm::scale(glm::translate(glm::mat4{1.0F}, Vec3{20, 5, 0}), Vec3{1, 10, 200}), white}};
  ASSERT_TRUE(s.scenery.update(s.world(), s.meshes, handed, parts));
  std::size_t with_ground = 0;
  std::size_t with_wall = 0;
  Bounds ground;
  for (std::size_t i = 0; i < s.scenery.batches().size(); ++i) {
    const PartBatch& batch = s.scenery.batches()[i];
    const std::size_t standing = s.scenery.standing(i);
    ASSERT_LE(standing, batch.indices().size());
    with_ground += standing < batch.indices().size() ? 1 : 0;
    if (standing > 0) {
      ++with_wall;
      EXPECT_NEAR(batch.bounds().max.z - batch.bounds().min.z, 200.0F, 1e-3F) << "the wall was cut";
      // The road's piece in the wall's square comes after the whole wall.
      EXPECT_LT(standing, batch.indices().size());
      float top_before = 0.0F;
      for (std::size_t k = 0; k < batch.indices().size(); ++k) {
        const float y = batch.vertices()[batch.indices()[k]].position.y;
        if (k < standing) {
          top_before = std::max(top_before, y);
        } else {
          EXPECT_LT(y, 0.5F) << "the wall's index " << k << " after the ground's first";
        }
      }
      EXPECT_NEAR(top_before, 10.0F, 1e-3F);
    } else {
      ground.add(batch.bounds());
      EXPECT_LE(batch.bounds().max.z - batch.bounds().min.z, StaticScenery::square + 1e-3F)
          << "a piece of road reaches beyond its square";
    }
  }
  // The road crosses two squares' columns (x from -4 to 4) and six rows (z from -100 to 100); the wall
  // stands whole in one of them.
  EXPECT_EQ(with_ground, 12U);
  EXPECT_EQ(with_wall, 1U);
  EXPECT_NEAR(ground.min.z, -100.0F, 1e-3F);
  EXPECT_NEAR(ground.max.z, 100.0F, 1e-3F);
  EXPECT_NEAR(ground.min.x, -4.0F, 1e-3F);
}

TEST(SunSquare, TheStillShadowsAreDrawnAgainOnlyOnceTheViewHasMovedOnOrTheSunTurned) {
  const Vec3 sun{0.3F, 0.8F, 0.2F};
  const SunSquare square = SunSquare::round(sun, {100.0F, 0.0F, 100.0F});
  // The room left round the focus's own square, along the ground both ways.
  const float room = ShadowMap::half_side - ShadowMap::moving_reach;
  struct Case {
    Vec3 to_sun;
    Vec3 focus;
    bool holds;
    const char* what;
  };
  const std::array<Case, 6> cases{{
      {sun, {100.0F, 0.0F, 100.0F}, true, "where it was drawn"},
      {sun * 3.0F, {100.0F, 0.0F, 100.0F}, true, "the same sun, brighter"},
      {sun, {100.0F + 0.9F * room, 0.0F, 100.0F}, true, "moved on less than the room"},
      {sun, {100.0F, 0.0F, 100.0F - 0.9F * room}, true, "the other way along the ground"},
      {sun, {100.0F + 2.0F * room, 0.0F, 100.0F}, false, "moved on past it"},
      {{0.3F, 0.8F, -0.2F}, {100.0F, 0.0F, 100.0F}, false, "the sun turned"},
  }};
  for (const Case& c : cases) {
    EXPECT_EQ(square.holds(c.to_sun, c.focus), c.holds) << c.what;
  }
}

TEST(ShadowMap, WhatMovesIsDrawnOnTheTexelsRoundTheFocusOnly) {
  const Vec3 sun{0.3F, 0.8F, 0.2F};
  const Vec3 centre{100.0F, 0.0F, 100.0F};
  const glm::mat4 sun_view = ShadowMap::fit(sun, centre, ShadowMap::half_side);
  const int reach = static_cast<int>(ShadowMap::moving_reach / (2.0F * ShadowMap::half_side) *
                                     static_cast<float>(ShadowMap::texels));
  const TexelRect middle = ShadowMap::moving_texels(sun_view, centre);
  EXPECT_NEAR(middle.x1 - middle.x0, 2 * reach, 4);
  EXPECT_NEAR(middle.y1 - middle.y0, 2 * reach, 4);
  EXPECT_NEAR(0.5F * static_cast<float>(middle.x0 + middle.x1), 0.5F * ShadowMap::texels, 2.0F);
  // Near the still square's edge the rect is cut at the map's; far off it there is nothing to draw on.
  const TexelRect edge = ShadowMap::moving_texels(sun_view, centre + Vec3{ShadowMap::half_side, 0.0F, 0.0F});
  EXPECT_FALSE(edge.empty());
  EXPECT_TRUE(edge.x0 >= 0 && edge.y0 >= 0 && edge.x1 <= ShadowMap::texels && edge.y1 <= ShadowMap::texels);
  EXPECT_TRUE(ShadowMap::moving_texels(sun_view, centre + Vec3{500.0F, 0.0F, 0.0F}).empty());
  // What is copied back covers last frame's rect and this frame's.
  const TexelRect moved = ShadowMap::moving_texels(sun_view, centre + Vec3{5.0F, 0.0F, 0.0F});
  const TexelRect both = middle.joined(moved);
  for (const TexelRect& r : {middle, moved}) {
    EXPECT_TRUE(both.x0 <= r.x0 && both.y0 <= r.y0 && both.x1 >= r.x1 && both.y1 >= r.y1);
  }
  EXPECT_EQ(TexelRect{}.joined(moved), moved);
}

TEST(StillScenery, EachBatchIsCutIntoCellsWhoseGroundPiecesMeetToTheBit) {
  StillTown s;
  // Houses along a road 200 m long: the road crosses five squares' edges.
  std::vector<ObjectParts> handed;
  std::vector<MeshPart> parts;
  const auto place = [&](const char* name, Vec3 at, Vec3 size) {
    Object& o = s.world().create(name);
    handed.push_back({o.id(), true, static_cast<std::uint32_t>(parts.size()), 1});
    parts.push_back({UnitMesh::box, glm::scale(glm::translate(glm::mat4{1.0F}, at), size), white});
  };
  place("road", {0.3F, 0.05F, 0.1F}, {8, 0.1F, 200});
  for (int i = 0; i < 8; ++i) {
    place("house", {8.0F, 4.0F, -35.0F + 10.0F * static_cast<float>(i)}, {6, 8, 6});
  }
  ASSERT_TRUE(s.scenery.update(s.world(), s.meshes, handed, parts));
  // The corners on the cuts, of the pieces before each cut and of those after it.
  std::vector<Vec3> before;
  std::vector<Vec3> after;
  std::size_t standing_pieces = 0;
  for (std::size_t i = 0; i < s.scenery.batches().size(); ++i) {
    const PartBatch& batch = s.scenery.batches()[i];
    // The ranges follow one another over all the batch's indices, the standing ones first.
    std::uint32_t next = 0;
    for (const StaticScenery::Piece& piece : s.scenery.pieces(i)) {
      EXPECT_EQ(piece.first, next);
      EXPECT_GT(piece.count, 0U);
      const bool standing = next < s.scenery.standing(i);
      next += piece.count;
      EXPECT_TRUE(!standing || next <= s.scenery.standing(i)) << "a range holds standing parts and ground";
      standing_pieces += standing ? 1 : 0;
      const float middle = 0.5F * (piece.bounds.min.z + piece.bounds.max.z);
      for (std::uint32_t k = piece.first; k < next; ++k) {
        const BatchVertex& v = batch.vertices()[batch.indices()[k]];
        EXPECT_TRUE(glm::all(glm::lessThanEqual(piece.bounds.min, v.position)) &&
                    glm::all(glm::lessThanEqual(v.position, piece.bounds.max)))
            << "a range's box does not hold its triangles";
        if (!standing && std::abs(v.position.z) < 99.0F) {
          EXPECT_LT(std::abs(v.normal.z), 0.5F) << "a face on a cut, which no one sees, is drawn";
          (v.position.z > middle ? before : after).push_back(v.position);
        }
      }
    }
    EXPECT_EQ(next, batch.indices().size());
  }
  // Each house in a cell of its own.
  EXPECT_EQ(standing_pieces, 8U);
  // Every corner on a cut is the same to the bit as a corner of the piece beyond it.
  ASSERT_FALSE(before.empty());
  for (const Vec3& p : before) {
    EXPECT_NE(std::find(after.begin(), after.end(), p), after.end())
        << "(" << p.x << ", " << p.y << ", " << p.z << ") has no twin across the cut";
  }
}

TEST(LightPools, SumTheLampsAsTheyLightTheRoad) {
  const SceneLight lamp{{0, 6, 0}, {0, -1, 0}, Color{1.0F, 0.8F, 0.5F, 1}, 16.0F, 0.25F};
  const std::vector<SceneLight> one{lamp};
  const Vec3 under = LightPools::light_at(one, 0, 0);
  const Vec3 aside = LightPools::light_at(one, 8, 0);
  EXPECT_GT(under.x, 0.3F);
  EXPECT_GT(under.x, aside.x) << "brightest under the lamp";
  EXPECT_GT(aside.x, 0.0F);
  EXPECT_EQ(LightPools::light_at(one, 17, 0), Vec3(0.0F)) << "beyond its range";
  // Two lamps add up; a lamp that shines upwards lights no road.
  const std::vector<SceneLight> two{lamp, lamp};
  EXPECT_NEAR(LightPools::light_at(two, 3, 2).y, 2.0F * LightPools::light_at(one, 3, 2).y, 1e-5F);
  SceneLight up = lamp;
  up.direction = {0, 1, 0};
  EXPECT_EQ(LightPools::light_at(std::vector<SceneLight>{up}, 0, 0), Vec3(0.0F));
}

TEST(StillScenery, AGoneObjectLeavesTheBatchesAndIsForgotten) {
  StillTown s;
  ASSERT_TRUE(s.frame());
  const ObjectId gone = s.objects[2]->id();
  s.world().destroy(*s.objects[2]);
  s.world().flush_destroyed();
  s.objects.erase(s.objects.begin() + 2);
  s.colours.erase(s.colours.begin() + 2);
  s.shown.erase(s.shown.begin() + 2);
  EXPECT_TRUE(s.frame());
  EXPECT_FALSE(s.scenery.holds(gone));
  EXPECT_EQ(s.held(), 3U);
  EXPECT_EQ(s.scenery.batches().size(), 3U);
  EXPECT_FALSE(s.frame());
}

} // namespace
} // namespace tav::client
