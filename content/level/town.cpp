// The town: a grid of two-lane roads with their centre lines, zebra
// crossings and pavements, blocks of buildings between them, and the lane
// graph the traffic and the route planner use.

#include "content/level/level_parts.hpp"
#include "game/level/scenery_markers.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/traffic.hpp"
#include "platform/world.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace tav::content {

namespace {

// Builds the static town from a TownPlan: road slabs, markings, pavements, buildings and lamps as
// meshes, and the lane graph as plain data. build_town makes one set of materials, finds or
// creates the scenery parent, then runs the four builders in turn. Roads, lamps and stops get
// their positions by passing a road number to road_ends, while the lane graph repeats the same
// arithmetic to get crossing indices, so the two must number roads alike. Nothing is random: the
// same plan gives the same town.
struct TownMaterials {
  MaterialRef kerb = make_material("kerb", {0.7F, 0.7F, 0.7F, 1.0F});
  MaterialRef sidewalk = make_material("sidewalk", {0.6F, 0.58F, 0.55F, 1.0F});
  MaterialRef line = make_material("road_line", {0.95F, 0.95F, 0.9F, 1.0F});
  MaterialRef asphalt = make_material("asphalt", {0.2F, 0.2F, 0.22F, 1.0F});
  MaterialRef shoulder = make_material("shoulder", {0.35F, 0.33F, 0.3F, 1.0F});
  MaterialRef zebra = make_material("zebra", {0.92F, 0.92F, 0.92F, 1.0F});
  MaterialRef lamp_post = make_material("lamp_post", {0.22F, 0.24F, 0.26F, 1.0F});
  MaterialRef lamp = make_material("lamp", {1.0F, 0.88F, 0.6F, 1.0F});
  std::array<MaterialRef, 4> walls{
      make_material("wall_brick", {0.62F, 0.32F, 0.25F, 1.0F}),
      make_material("wall_plaster", {0.85F, 0.8F, 0.7F, 1.0F}),
      make_material("wall_concrete", {0.55F, 0.55F, 0.58F, 1.0F}),
      make_material("wall_glass", {0.45F, 0.6F, 0.7F, 1.0F}),
  };
};

// The position is the middle of the box, so callers lift it by half its height to stand it on the
// ground. It adds a mesh alone; whoever wants a collider or another model adds it to the returned
// object.
Object& box(World& world, Object& parent, std::string name, Vec3 position, Vec3 size, MaterialRef material) {
  Object& object = world.create(std::move(name), &parent);
  object.transform().position = position;
  auto& mesh = object.add<MeshRenderer>();
  mesh.primitive = Primitive::box;
  mesh.size = size;
  mesh.materials = {std::move(material)};
  return object;
}

/// A road along a whole grid line; slots 3 and 4 are the driving surface,
/// the only ones the winter look swaps.
void road(World& world, Object& parent, std::string name, Vec3 position, Vec3 size, const TownMaterials& m) {
  Object& object = world.create(std::move(name), &parent);
  object.transform().position = position;
  object.add<game::road>();
  auto& mesh = object.add<MeshRenderer>();
  mesh.primitive = Primitive::box;
  mesh.model = Model::road;
  mesh.size = size;
  // The order matters: counting from 0, asphalt lands in slot 3 and shoulder in slot 4, the two
  // the winter look swaps.
  mesh.materials = {m.kerb, m.sidewalk, m.line, m.asphalt, m.shoulder};
}

std::string road_name(const TownPlan& plan, bool along_z, std::int32_t k) {
  // The two roads the first town had keep their names.
  const float at = plan.line(k);
  // The exact float comparison holds because an odd line count puts the middle line at exactly 0
  // and its neighbour at one whole spacing, 60 by default.
  if (along_z && at == 0.0F) {
    return "main_road";
  }
  if (!along_z && at == 60.0F) {
    return "cross_road";
  }
  // Numbers count from 1 and skip the named roads: with five lines, k = 2 along z is main_road, so
  // there is no road_z_3.
  return std::string(along_z ? "road_z_" : "road_x_") + std::to_string(k + 1);
}

void build_roads(World& world, Object& scenery, const TownPlan& plan, const TownMaterials& m) {
  // Each slab runs the full width of the ground, 400 m for the default plan, so slabs overlap at
  // the crossings and go on past the outermost ones.
  const float length = 2.0F * plan.half();
  const float w = plan.road_width;
  for (std::int32_t k = 0; k < plan.lines; ++k) {
    const float at = plan.line(k);
    // Centred at 0.01 and 0.1 thick, the slab has its top at 0.06, which is the plan's road_top;
    // change them together or the wheels no longer meet the road.
    road(world, scenery, road_name(plan, true, k), {at, 0.01F, 0.0F}, {w, 0.1F, length}, m);
    road(world, scenery, road_name(plan, false, k), {0.0F, 0.01F, at}, {length, 0.1F, w}, m);
  }

  Object& markings = world.create("markings", &scenery);
  Object& pavements = world.create("pavements", &scenery);
  Object& crossings = world.create("crossings", &scenery);
  const float inner = plan.spacing - w; // a road's length between two crossings
  for (std::int32_t r = 0; r < plan.road_count(); ++r) {
    Vec3 a;
    Vec3 b;
    plan.road_ends(r, a, b);
    const Vec3 middle = 0.5F * (a + b);
    // One of the two differences is zero on a grid road, so the larger one gives the direction.
    const bool along_z = std::abs(b.z - a.z) > std::abs(b.x - a.x);
    const std::string n = std::to_string(r + 1);
    const Vec3 line_size = along_z ? Vec3(0.15F, 0.02F, inner) : Vec3(inner, 0.02F, 0.15F);
    // At 0.07 and 0.02 thick the paint rests on the slab's top at 0.06 and rises just above it,
    // clear of the asphalt.
    box(world, markings, "centre_line_" + n, middle + Vec3(0.0F, 0.07F, 0.0F), line_size, m.line);
    for (const float side : {-1.0F, 1.0F}) {
      // With the default plan a pavement covers 3.5 to 6 m from the centre line, ending at the
      // slab's edge and leaving 7 m to drive on. Its top is at 0.12 + 0.075 = 0.195, the height
      // the stops' shelters stand on.
      const Vec3 offset =
          along_z ? Vec3(side * plan.pavement, 0.12F, 0.0F) : Vec3(0.0F, 0.12F, side * plan.pavement);
      const Vec3 size = along_z ? Vec3(2.5F, 0.15F, inner) : Vec3(inner, 0.15F, 2.5F);
      auto& pavement = *box(world, pavements, "pavement_" + n + (side < 0.0F ? "_l" : "_r"), middle + offset,
                            size, m.sidewalk)
                            .get<MeshRenderer>();
      pavement.model = Model::pavement;
      pavement.materials.push_back(m.kerb);
    }
    // A zebra crossing at each end, just before the crossing.
    const Vec3 dir = glm::normalize(b - a);
    for (const float end : {-1.0F, 1.0F}) {
      // With 48 m between crossings the zebra's middle is 22.5 m from the road's middle; being 2.5
      // m deep, it ends 0.25 m short of the crossing.
      const Vec3 at = middle + dir * (end * (0.5F * inner - 1.5F)) + Vec3(0.0F, 0.07F, 0.0F);
      const Vec3 size = along_z ? Vec3(7.0F, 0.02F, 2.5F) : Vec3(2.5F, 0.02F, 7.0F);
      box(world, crossings, "zebra_" + n + (end < 0.0F ? "_a" : "_b"), at, size, m.zebra)
          .get<MeshRenderer>()
          ->model = Model::zebra;
    }
  }
}

/// Four buildings a block, of heights that vary from block to block.
void build_buildings(World& world, const TownPlan& plan, const TownMaterials& m) {
  Object& root = world.create("buildings");
  // For 60 m spacing the buildings are 18 m wide and centred 12 m from the block's middle, which
  // leaves 6 m between neighbours and 3 m to the edge of the road slab.
  const float quarter = 0.2F * plan.spacing;
  const float side = 0.3F * plan.spacing;
  std::int32_t n = 0;
  for (std::int32_t i = 0; i + 1 < plan.lines; ++i) {
    for (std::int32_t j = 0; j + 1 < plan.lines; ++j) {
      const Vec3 centre(0.5F * (plan.line(i) + plan.line(i + 1)), 0.0F,
                        0.5F * (plan.line(j) + plan.line(j + 1)));
      for (const auto& [dx, dz] : {std::pair{-1.0F, -1.0F}, {1.0F, -1.0F}, {-1.0F, 1.0F}, {1.0F, 1.0F}}) {
        // n grows by one per building, so the four in a block get four different walls. The
        // remainder must match the size of the walls array.
        const std::int32_t kind = (i * 7 + j * 3 + n) % 4;
        // Gives 6, 10, 14, 18 or 22 m; the first block, with i = j = 0, gets 6, 18, 10 and 22.
        // Both this and kind read n before the name below increments it.
        const float height = 6.0F + static_cast<float>((i * 5 + j * 11 + n * 3) % 5) * 4.0F;
        const Vec3 size(side, height, side);
        Object& building = box(world, root, "building_" + std::to_string(++n),
                               centre + Vec3(dx * quarter, 0.5F * height, dz * quarter), size,
                               m.walls[static_cast<std::size_t>(kind)]);
        building.get<MeshRenderer>()->model = Model::building;
        auto& wall = building.add<Collider>();
        wall.size = size;
      }
    }
  }
}

/// A street lamp on each side of every road between two crossings, a
/// quarter of the way along from either end, its arm over the road.
void build_lamps(World& world, const TownPlan& plan, const TownMaterials& m) {
  constexpr float height = 6.0F;
  constexpr float reach = 1.6F;
  Object& root = world.create("street_lamps");
  const float inner = plan.spacing - plan.road_width;
  std::int32_t n = 0;
  for (std::int32_t r = 0; r < plan.road_count(); ++r) {
    Vec3 a;
    Vec3 b;
    plan.road_ends(r, a, b);
    const Vec3 dir = glm::normalize(b - a);
    const Vec3 right(dir.z, 0.0F, -dir.x);
    const Vec3 middle = 0.5F * (a + b);
    for (const float side : {-1.0F, 1.0F}) {
      Object& lamp = world.create("lamp_" + std::to_string(++n), &root);
      // At the pavement's outer edge; turned so the arm (its +z) reaches towards the road's middle.
      const Vec3 out = right * (side * (0.5F * plan.road_width - 0.5F));
      // The same sign moves the lamp along and across the road, so the two lamps of a road stand
      // diagonally opposite, 12 m either side of its middle.
      lamp.transform().position =
          middle + dir * (side * 0.25F * inner) + out + Vec3(0.0F, 0.5F * height, 0.0F);
      const Vec3 in = -out;
      // A yaw of atan2(x, z) turns +z onto that direction; only the ratio counts, so the vector
      // needs no normalizing.
      lamp.transform().set_euler_degrees({0.0F, glm::degrees(std::atan2(in.x, in.z)), 0.0F});
      auto& mesh = lamp.add<MeshRenderer>();
      mesh.primitive = Primitive::cylinder;
      mesh.model = Model::street_lamp;
      mesh.size = {0.3F, height, reach};
      mesh.materials = {m.lamp_post, m.lamp};
    }
  }
}

void build_lane_graph(World& world, const TownPlan& plan) {
  auto& network = world.create("roads").add<RoadNetwork>();
  network.lane_offset = plan.lane_offset;
  network.crossing_half = 0.5F * plan.road_width + 1.0F;
  for (std::int32_t i = 0; i < plan.lines; ++i) {
    for (std::int32_t j = 0; j < plan.lines; ++j) {
      // Pushed i first, then j, so that the position in the list equals plan.crossing(i, j), which
      // the links below use as index.
      network.crossings.emplace_back(plan.line(i), 0.0F, plan.line(j));
    }
  }
  for (std::int32_t r = 0; r < plan.road_count(); ++r) {
    const std::int32_t per_line = plan.lines - 1;
    const std::int32_t half = plan.lines * per_line;
    const bool along_z = r < half;
    const std::int32_t k = along_z ? r : r - half;
    const std::int32_t i = k / per_line;
    const std::int32_t j = k % per_line;
    // Along x the line number i is the z index, hence the swapped arguments. With five lines road
    // 7 links crossings 8 and 9, and road 27 links 16 and 21.
    network.roads.push_back(along_z ? RoadLink{plan.crossing(i, j), plan.crossing(i, j + 1)}
                                    : RoadLink{plan.crossing(j, i), plan.crossing(j + 1, i)});
  }
}

} // namespace

// Expects r from 0 to road_count() - 1 and at least two lines, since it divides by lines - 1. With
// five lines, road 7 has i = 1, j = 3 and runs from (-60, 0, 60) to (-60, 0, 120). The end with
// the lower coordinate comes first, so b - a points along +z or +x.
void TownPlan::road_ends(std::int32_t r, Vec3& a, Vec3& b) const {
  const std::int32_t per_line = lines - 1;
  const std::int32_t half = lines * per_line;
  const bool along_z = r < half;
  const std::int32_t k = along_z ? r : r - half;
  const std::int32_t i = k / per_line;
  const std::int32_t j = k % per_line;
  a = along_z ? Vec3(line(i), 0.0F, line(j)) : Vec3(line(j), 0.0F, line(i));
  b = along_z ? Vec3(line(i), 0.0F, line(j + 1)) : Vec3(line(j + 1), 0.0F, line(i));
}

TownPlan plan_town(const ContentOptions& options) {
  TownPlan plan;
  plan.options = options;
  // An odd number of lines keeps a road through the middle (the main road).
  while (plan.road_count() < options.stop_count) {
    // Five lines give 40 roads and seven give 84, so 41 stops already need seven. A count of zero
    // or less keeps the default five.
    plan.lines += 2;
  }
  return plan;
}

void build_town(World& world, const TownPlan& plan) {
  const TownMaterials m;
  Object* scenery = world.find("scenery");
  Object& parent = scenery != nullptr ? *scenery : world.create("scenery");
  build_roads(world, parent, plan, m);
  build_buildings(world, plan, m);
  build_lamps(world, plan, m);
  build_lane_graph(world, plan);
}

} // namespace tav::content
