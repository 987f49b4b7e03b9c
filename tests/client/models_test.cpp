// The town's models without a window: the taxis are three-wheelers that
// read as such (one front wheel, two rear, on the ground, lights at both
// ends, a headlight beam ahead), the five catalogue looks differ, no two
// faces of a model lie in one plane facing the same way (they would
// flicker), and a walker's legs swing only while its walk plays.

#include "client/mesh_parts.hpp"
#include "game/vehicle/vehicle_catalogue.hpp"
#include "platform/animation.hpp"
#include "tests/engine/probe.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tav::client {
namespace {

// Treats the geometry that `mesh_parts` emits for an object as plain data and checks it with no
// renderer. `build` gathers the parts and lights, and the tests read each part's matrix: column 3
// is its centre, columns 0 to 2 are its own axes scaled to its size. `coplanar_faces` turns parts
// into boxes and compares them pair by pair, and one test feeds it a known clash to prove that it
// can fail. Forward is +z and up is +y throughout.
struct Built {
  std::vector<MeshPart> parts;
  std::vector<SceneLight> lights;
};

Built build(const Object& object, const MeshRenderer& mesh, float time = 0.0F) {
  Built b;
  mesh_parts(object, mesh, time, {b.parts, b.lights});
  return b;
}

/// A part's axis-aligned bounds, when its matrix turns nothing (up to quarter turns).
bool aligned_bounds(const glm::mat4& m, Vec3& lo, Vec3& hi) {
  // Each column must have exactly one nonzero entry, so that the part's own axis runs along one
  // world axis. A part turned by 45 degrees has two in a column and is refused, as is one scaled
  // to zero; `lo` and `hi` then keep their old values.
  for (int c = 0; c < 3; ++c) {
    int nonzero = 0;
    for (int r = 0; r < 3; ++r) {
      nonzero += std::abs(m[c][r]) > 1e-5F ? 1 : 0;
    }
    if (nonzero != 1) {
      return false;
    }
  }
  lo = Vec3{1e9F};
  hi = Vec3{-1e9F};
  // The unit meshes are centred on their origin and one unit across, so their corners lie at plus
  // and minus a half.
  for (const float x : {-0.5F, 0.5F}) {
    for (const float y : {-0.5F, 0.5F}) {
      for (const float z : {-0.5F, 0.5F}) {
        const Vec3 p{m * glm::vec4(x, y, z, 1.0F)};
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
    }
  }
  return true;
}

/// Faces of two parts that lie in one plane, face the same way and overlap: they flicker.
std::string coplanar_faces(const std::vector<MeshPart>& parts) {
  struct Box {
    std::size_t part;
    Vec3 lo, hi;
    bool round; ///< a cylinder: only its two end caps are flat
    int axis;   ///< of a cylinder
  };
  std::vector<Box> boxes;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    Box b{i, {}, {}, parts[i].mesh == UnitMesh::cylinder, 1};
    // Other meshes and parts turned off the axes have no flat, axis-aligned faces to compare, so
    // they are left out.
    if ((parts[i].mesh == UnitMesh::box || b.round) && aligned_bounds(parts[i].local, b.lo, b.hi)) {
      const Vec3 axis{parts[i].local[1]};
      b.axis = std::abs(axis.x) > 0.5F ? 0 : (std::abs(axis.y) > 0.5F ? 1 : 2);
      boxes.push_back(b);
    }
  }
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const Box& a = boxes[i];
      const Box& b = boxes[j];
      for (int axis = 0; axis < 3; ++axis) {
        if ((a.round && a.axis != axis) || (b.round && b.axis != axis)) {
          continue;
        }
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        const float overlap_u = std::min(a.hi[u], b.hi[u]) - std::max(a.lo[u], b.lo[u]);
        const float overlap_v = std::min(a.hi[v], b.hi[v]) - std::max(a.lo[v], b.lo[v]);
        // Both overlaps must be real: faces that merely touch along an edge do not count. A
        // cylinder's cap counts as its bounding square.
        if (overlap_u <= 1e-4F || overlap_v <= 1e-4F) {
          continue;
        }
        // Low is compared with low and high with high, since only those faces look the same way. A
        // box standing on another matches high to low, which is no clash.
        if (std::abs(a.lo[axis] - b.lo[axis]) < 1e-4F || std::abs(a.hi[axis] - b.hi[axis]) < 1e-4F) {
          return "parts " + std::to_string(a.part) + " and " + std::to_string(b.part) + " along axis " +
                 std::to_string(axis);
        }
      }
    }
  }
  // Empty means no clash; otherwise only the first pair found is named.
  return {};
}

class Models : public ::testing::Test {
protected:
  Object& object() { return process->world().create("model"); }
  std::unique_ptr<Process> process = testing::fresh_process();
};

MeshRenderer& look(Object& o, const game::VehicleLook& look) {
  auto& mesh = o.add<MeshRenderer>();
  mesh.model = look.model;
  mesh.size = look.size;
  mesh.materials = {make_material("body", look.color), make_material("livery", look.livery),
                    make_material("roof", look.roof)};
  return mesh;
}

TEST_F(Models, EveryTaxiStandsOnOneFrontWheelAndTwoRearWheelsWithLightsAtBothEnds) {
  for (const game::Vehicle& row : game::vehicle_catalogue) {
    Object& o = object();
    const MeshRenderer& mesh = look(o, row.look);
    const Built b = build(o, mesh);
    const Vec3 s = row.look.size;
    // The tyres: the widest round parts whose axle runs across.
    const auto axle_across = [](const MeshPart& p) {
      // Column 1 is the cylinder's own axis. It is normalised so that a tyre's width does not
      // matter, and the absolute value accepts an axle pointing either way.
      return p.mesh == UnitMesh::cylinder && std::abs(glm::normalize(Vec3{p.local[1]}).x) > 0.99F;
    };
    std::vector<Vec3> wheels;
    // Two passes: the first finds the largest diameter, the second keeps what comes within one
    // percent of it. With a widest of 0.6, parts over 0.594 count as wheels and a smaller hub does
    // not.
    float widest = 0.0F;
    for (const MeshPart& p : b.parts) {
      if (axle_across(p)) {
        widest = std::max(widest, glm::length(Vec3{p.local[0]}));
      }
    }
    for (const MeshPart& p : b.parts) {
      if (axle_across(p) && glm::length(Vec3{p.local[0]}) > 0.99F * widest) {
        wheels.emplace_back(p.local[3]);
        // The model's origin is at half its height, so the ground is at `-s.y / 2`. At height 1.8,
        // a wheel 0.5 across must have its centre at -0.65, as -0.65 - 0.25 = -0.9.
        EXPECT_NEAR(p.local[3].y - widest / 2.0F, -s.y / 2.0F, 1e-3F)
            << row.number << ": a wheel off the ground";
      }
    }
    ASSERT_EQ(wheels.size(), 3U) << row.number;
    // Puts the front wheel first. The two rear wheels may come in either order, so the checks on
    // them are symmetric.
    std::sort(wheels.begin(), wheels.end(), [](Vec3 a, Vec3 c) { return a.z > c.z; });
    EXPECT_NEAR(wheels[0].x, 0.0F, 1e-4F) << row.number << ": the front wheel is not in the middle";
    EXPECT_GT(wheels[0].z, 0.0F) << row.number;
    EXPECT_LT(wheels[1].z, 0.0F) << row.number;
    EXPECT_NEAR(wheels[1].z, wheels[2].z, 1e-4F) << row.number;
    EXPECT_NEAR(wheels[1].x, -wheels[2].x, 1e-4F) << row.number;
    EXPECT_GT(std::abs(wheels[1].x), 0.3F * s.x) << row.number << ": the rear wheels are not either side";

    bool head = false;
    bool tail = false;
    for (const MeshPart& p : b.parts) {
      // A lamp must sit in the last twentieth of the length at its end: beyond 1.35 from the
      // middle on a model 3 long.
      head |= p.glow > 0.0F && p.local[3].z > 0.45F * s.z;
      tail |= p.glow > 0.0F && p.local[3].z < -0.45F * s.z;
    }
    EXPECT_TRUE(head && tail) << row.number << ": no headlight or no tail lights";
    ASSERT_EQ(b.lights.size(), 1U) << row.number;
    EXPECT_GT(b.lights[0].direction.z, 0.9F) << row.number << ": the beam does not shine ahead";
  }
}

TEST_F(Models, TheFiveTaxisLookDifferentEvenAtOneSize) {
  std::vector<std::vector<MeshPart>> shapes;
  for (const game::Vehicle& row : game::vehicle_catalogue) {
    game::VehicleLook same_size = row.look;
    // With their own sizes the matrices would differ anyway and the comparison would prove nothing
    // about the shapes.
    same_size.size = game::vehicle_catalogue.front().look.size;
    Object& o = object();
    shapes.push_back(build(o, look(o, same_size)).parts);
  }
  for (std::size_t a = 0; a < shapes.size(); ++a) {
    for (std::size_t b = a + 1; b < shapes.size(); ++b) {
      EXPECT_NE(shapes[a], shapes[b]) << "taxis " << a + 1 << " and " << b + 1 << " look the same";
    }
  }
}

TEST_F(Models, NoTwoFacesOfAModelLieInOnePlane) {
  struct Case {
    Model model;
    Vec3 size;
  };
  std::vector<Case> cases{{Model::car, {1.7F, 1.4F, 4.2F}},         {Model::van, {1.9F, 2.0F, 4.8F}},
                          {Model::building, {18.0F, 14.0F, 18.0F}}, {Model::stop, {1.5F, 2.5F, 4.2F}},
                          {Model::street_lamp, {0.3F, 6.0F, 1.6F}}, {Model::pavement, {2.5F, 0.15F, 48.0F}}};
  for (const game::Vehicle& row : game::vehicle_catalogue) {
    cases.push_back({row.look.model, row.look.size});
  }
  for (const Case& c : cases) {
    Object& o = object();
    auto& mesh = o.add<MeshRenderer>();
    mesh.model = c.model;
    mesh.size = c.size;
    // Colours play no part in this check, so all three slots are white.
    mesh.materials = {make_material("a", white), make_material("b", white), make_material("c", white)};
    EXPECT_EQ(coplanar_faces(build(o, mesh).parts), "")
        << EnumNames<Model>::names[static_cast<std::size_t>(c.model)];
  }
}

// Guards the checker itself. The large box spans -1 to 1 in y and the small one -1 to 0, so their
// low y faces coincide; no other pair of faces does.
TEST_F(Models, TheCheckFindsFacesInOnePlane) {
  // Two boxes standing on one floor share their bottom face's plane.
  const std::vector<MeshPart> parts{
      {UnitMesh::box, glm::scale(glm::mat4{1.0F}, Vec3{2.0F})},
      {UnitMesh::box, glm::translate(glm::mat4{1.0F}, Vec3{0.2F, -0.5F, 0.0F})}};
  EXPECT_NE(coplanar_faces(parts), "");
}

TEST_F(Models, AWalkersLegsSwingOnlyWhileItsWalkPlays) {
  Object& walker = object();
  auto& mesh = walker.add<MeshRenderer>();
  mesh.model = Model::person;
  mesh.size = {0.5F, 1.8F, 0.5F};
  auto& clips = walker.add<ClipAnimation>();
  clips.add_clip("walk", 1.0F);
  clips.add_clip("idle", 3.0F);
  process->frame();
  // How far forward each foot is: the bottom of the first two parts, the legs.
  const auto feet = [&] {
    // Built afresh on each call with time left at 0, so a change in the feet can come only from
    // the walker's own state.
    const Built b = build(walker, mesh);
    return std::pair{Vec3{b.parts[0].local * glm::vec4(0, -0.5F, 0, 1)}.z,
                     Vec3{b.parts[1].local * glm::vec4(0, -0.5F, 0, 1)}.z};
  };
  const auto standing = feet();
  EXPECT_NEAR(standing.first, 0.0F, 1e-4F);
  EXPECT_NEAR(standing.second, 0.0F, 1e-4F);

  ASSERT_TRUE(clips.play("walk"));
  float stride = 0.0F;
  for (int i = 0; i < 30; ++i) { // half a step
    process->frame();
    const auto [left, right] = feet();
    // The product is positive only when both feet are on the same side of the body: 0.25 and -0.25
    // give -0.0625 and pass.
    EXPECT_LE(left * right, 1e-6F) << "both feet forward at once";
    // The feet pass each other within a swing, so the widest gap over all frames is kept.
    stride = std::max(stride, std::abs(left - right));
  }
  EXPECT_GT(stride, 0.4F) << "the legs hardly swing";

  clips.play("idle");
  // One frame after the switch the leg must already be back under the body.
  process->frame();
  EXPECT_NEAR(feet().first, 0.0F, 1e-4F);
}

} // namespace
} // namespace tav::client
