// Sun, sky, weather and scenery of a level.

#include "content/level/level_parts.hpp"
#include "content/looks.hpp"
#include "game/common/refs.hpp"
#include "game/level/game_manager.hpp"
#include "game/level/scenery_markers.hpp"
#include "platform/process.hpp"
#include "platform/render.hpp"

#include <string>

namespace tav::content {

namespace {
using game::ref_of;

// Each member's initialiser makes its material when a Palette is constructed, so the one instance
// in build_scenery gives both rocks the same rock reference and both trees the same bark and
// leaves.
struct Palette {
  MaterialRef rock = make_material("rock", {0.45F, 0.42F, 0.4F, 1.0F});
  MaterialRef grass = make_material("grass", {0.3F, 0.55F, 0.25F, 1.0F});
  MaterialRef bark = make_material("bark", {0.4F, 0.28F, 0.18F, 1.0F});
  MaterialRef leaves = make_material("leaves", {0.2F, 0.5F, 0.2F, 1.0F});
  MaterialRef blossom = make_material("blossom", {0.9F, 0.6F, 0.7F, 1.0F});
};

// Returns the new component so that the caller can set what the parameters leave out, as scenery
// does with the model.
MeshRenderer& add_mesh(Object& object, Primitive primitive, Vec3 size, std::vector<MaterialRef> materials) {
  auto& mesh = object.add<MeshRenderer>();
  mesh.primitive = primitive;
  mesh.size = size;
  mesh.materials = std::move(materials);
  return mesh;
}

// The marker type can't be deduced from the arguments, so each call names it explicitly; it is
// added to the object as a component of its own, beside the mesh.
template <class Marker>
void scenery(World& world, Object& parent, std::string name, Vec3 position, Primitive primitive, Vec3 size,
             std::vector<MaterialRef> materials, Model model = Model::primitive) {
  Object& object = world.create(std::move(name), &parent);
  object.transform().position = position;
  object.add<Marker>();
  add_mesh(object, primitive, size, std::move(materials)).model = model;
}

// The ground, and rocks and trees in the gaps between the town's buildings;
// the roads are the town's (town.cpp).
void build_scenery(World& world, const TownPlan& plan) {
  const Palette m;
  Object& root = world.create("scenery");
  const float side = 2.0F * plan.half();
  scenery<game::ground>(world, root, "ground", {0.0F, 0.0F, 0.0F}, Primitive::plane, {side, 0.0F, side},
                        {m.grass});
  // Rock and tree positions are fixed numbers that don't follow the plan. With the default spacing
  // the road lines run at -120, -60, 0, 60 and 120, so 30 is the middle of a block.
  scenery<game::rock>(world, root, "rock_1", {30.0F, 0.5F, 30.0F}, Primitive::sphere, {2.0F, 1.2F, 2.0F},
                      {m.rock});
  scenery<game::rock>(world, root, "rock_2", {-30.0F, 0.5F, -30.0F}, Primitive::sphere, {3.0F, 1.5F, 2.5F},
                      {m.rock});
  // In the default plan the road along x = 0 is 12 wide and ends at x = 6, which leaves 7.5 just
  // beyond its edge; z = -30 is halfway between two crossings.
  scenery<game::tree>(world, root, "tree_1", {7.5F, 3.0F, -30.0F}, Primitive::cylinder, {1.0F, 6.0F, 1.0F},
                      {m.bark, m.leaves}, Model::tree);
  scenery<game::tree>(world, root, "tree_2", {-7.5F, 3.0F, 30.0F}, Primitive::cylinder, {1.2F, 7.0F, 1.2F},
                      {m.bark, m.leaves, m.blossom}, Model::tree);
}

// The returned references keep the order of the table: normal, rain, snow, fog. Reordering its
// rows changes which kind each index means.
std::vector<Ref<Object>> build_weather(World& world) {
  Object& root = world.create("weather");
  std::vector<Ref<Object>> weather;
  const struct {
    const char* name;
    Precipitation falling;
  } kinds[] = {{"normal", Precipitation::none},
               {"rain", Precipitation::rain},
               {"snow", Precipitation::snow},
               {"fog", Precipitation::none}};
  for (const auto& k : kinds) {
    Object& kind = world.create(k.name, &root);
    // Normal and fog drop nothing, so their objects carry no WeatherEffect; code that looks for
    // one must allow for its absence.
    if (k.falling != Precipitation::none) {
      kind.add<WeatherEffect>().falling = k.falling;
    }
    // Every kind starts inactive, so no weather shows until something activates one.
    kind.set_active(false);
    weather.push_back(ref_of(kind));
  }
  return weather;
}
} // namespace

// Must run before build_stops and build_ride, which copy the indicator and home sprites out of the
// same configuration.
void build_environment(Process& process, game::game_manager& parts, const TownPlan& plan) {
  World& world = process.world();
  parts.sky_box = {
      make_material("sky_day_clear", {0.55F, 0.75F, 0.95F, 1.0F}),
      make_material("sky_day_cloudy", {0.65F, 0.72F, 0.8F, 1.0F}),
      make_material("sky_day_haze", {0.75F, 0.8F, 0.85F, 1.0F}),
      make_material("sky_evening_red", {0.85F, 0.45F, 0.3F, 1.0F}),
      make_material("sky_evening_violet", {0.55F, 0.35F, 0.55F, 1.0F}),
      make_material("sky_night_clear", {0.05F, 0.06F, 0.15F, 1.0F}),
      make_material("sky_night_moon", {0.1F, 0.12F, 0.22F, 1.0F}),
  };
  parts.winter = {
      make_material("winter_rock", {0.9F, 0.9F, 0.95F, 1.0F}),
      make_material("winter_ground", {0.95F, 0.95F, 1.0F, 1.0F}),
      make_material("winter_road_asphalt", {0.75F, 0.75F, 0.8F, 1.0F}),
      make_material("winter_road_shoulder", {0.9F, 0.9F, 0.92F, 1.0F}),
  };
  // Bark, leaves, blossom: the same order as the material slots of the trees in build_scenery,
  // where tree_1 fills only the first two.
  parts.tr = {
      make_material("winter_bark", {0.45F, 0.4F, 0.38F, 1.0F}),
      make_material("winter_leaves", {0.85F, 0.9F, 0.9F, 1.0F}),
      make_material("winter_blossom", {0.95F, 0.95F, 1.0F, 1.0F}),
  };

  // Needs sky_box filled first, since front() on an empty vector is undefined; the level therefore
  // starts under sky_day_clear.
  process.render().skybox = parts.sky_box.front();
  process.render().ambient_sky_color = white;
  process.render().fog = false;

  Object& sun = world.create("sun");
  sun.transform().set_euler_degrees({50.0F, -30.0F, 0.0F});
  parts.sun = ref_of(sun.add<Light>());

  parts.weather = build_weather(world);
  build_scenery(world, plan);
  parts.home = sprite("home", {0.1F, 0.8F, 0.2F, 1.0F});
  parts.indicator = sprite("indicator", {0.9F, 0.15F, 0.1F, 1.0F});
}

} // namespace tav::content
