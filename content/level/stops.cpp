// The passenger stops, spread over the town's roads: each on the pavement
// beside a lane, with its volume on the lane, its two waiting figures and
// their home points; and the figures that ride in a vehicle's seats.

#include "content/level/level_parts.hpp"
#include "content/widgets.hpp"
#include "game/common/refs.hpp"
#include "game/level/game_manager.hpp"
#include "game/passengers/detector.hpp"
#include "game/passengers/pick_drop.hpp"
#include "game/passengers/sense.hpp"
#include "platform/animation.hpp"
#include "platform/minimap.hpp"
#include "platform/nav.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"

#include <cmath>
#include <string>
#include <string_view>
#include <tuple>

namespace tav::content {

namespace {

constexpr Color stop_red{1.0F, 0.0F, 0.0F, 1.0F};
constexpr float figure_height = 0.9F;
/// Along the lane: long enough to stop in at town speed, short enough to mean a stop.
constexpr Vec3 detector_size{3.2F, 2.0F, 10.0F};

Object& figure(World& world, std::string name, Object& parent, Vec3 position, Color color) {
  Object& object = world.create(std::move(name), &parent);
  object.transform().position = position;
  auto& mesh = object.add<MeshRenderer>();
  mesh.primitive = Primitive::capsule;
  mesh.model = Model::person;
  mesh.size = {0.5F, 1.8F, 0.5F};
  mesh.materials = {make_material("clothes_" + object.name(), color)};
  return object;
}

Object& point(World& world, std::string name, Object& parent, Vec3 position) {
  Object& object = world.create(std::move(name), &parent);
  object.transform().position = position;
  return object;
}

struct ShelterMaterials {
  MaterialRef frame = make_material("shelter_frame", {0.25F, 0.3F, 0.35F, 1.0F});
  MaterialRef roof = make_material("shelter_roof", {0.75F, 0.15F, 0.12F, 1.0F});
  MaterialRef sign = make_material("stop_sign", {0.1F, 0.35F, 0.75F, 1.0F});
  MaterialRef bay = make_material("stop_bay", {1.0F, 0.78F, 0.1F, 1.0F});
  MaterialRef beacon = make_material("stop_beacon", {1.0F, 0.55F, 0.0F, 1.0F});
};

/// Paint on the lane where the stop's volume lies, and the marker over the
/// stop that shows while someone waits there.
void build_marks(World& world, Object& stop, float to_lane, const ShelterMaterials& m) {
  constexpr float paint_height = 0.07F; // the road's markings' height
  Object& bay = world.create("bay", &stop);
  bay.transform().position = {to_lane, paint_height, 0.0F};
  auto& paint = bay.add<MeshRenderer>();
  paint.model = Model::stop_bay;
  paint.size = {detector_size.x, 0.02F, detector_size.z};
  paint.materials = {m.bay};
  Object& marker = world.create("waiting_marker", &stop);
  marker.transform().position = {0.55F, 0.0F, 0.0F}; // over the shelter
  auto& beacon = marker.add<MeshRenderer>();
  beacon.model = Model::stop_marker;
  beacon.size = {2.4F, 9.0F, 2.4F};
  beacon.materials = {m.beacon, m.frame};
}

/// The shelter of a stop, behind where its figures wait, with the stop's
/// sign; town furniture of its own, so it stays while the stop comes and goes.
void build_shelter(World& world, Object& root, std::int32_t number, const Object& stop,
                   const ShelterMaterials& m) {
  constexpr Vec3 size{1.5F, 2.5F, 4.2F};
  constexpr float pavement_top = 0.195F;
  Object& shelter = world.create("shelter_" + std::to_string(number), &root);
  const Quat turn = stop.transform().rotation;
  // Local +x runs away from the road; the shelter's open side faces it.
  shelter.transform().position = stop.transform().position + turn * Vec3{0.55F, 0.0F, 0.0F} +
                                 Vec3{0.0F, pavement_top + 0.5F * size.y, 0.0F};
  shelter.transform().rotation = turn;
  auto& mesh = shelter.add<MeshRenderer>();
  mesh.model = Model::stop;
  mesh.size = size;
  mesh.materials = {m.frame, m.roof, m.sign};
}

void build_stop(World& world, Object& root, std::int32_t number, Vec3 at, Vec3 dir, const TownPlan& plan,
                const game::game_manager& manager) {
  const bool countdown = plan.options.stops == StopKind::countdown;
  Object& stop = world.create("stop_" + std::to_string(number), &root);
  stop.transform().position = at;
  stop.transform().set_euler_degrees({0.0F, heading_of(dir) * 180.0F / pi, 0.0F});
  auto& marker = stop.add<MapMarker>();
  marker.status = "picker";
  marker.icon = manager.indicator;
  marker.icon_color = stop_red;
  if (countdown) {
    stop.set_tag("stand");
    auto& text = stop.add<Text>();
    text.text = "picker";
    text.rect = {0.0F, 0.0F, 120.0F, 30.0F};
    // The stand's state, kept in a text for the game: nothing a player reads.
    set_look(stop, look(LookKind::none));
  }

  // The stop stands on the pavement; its volume covers the lane beside it.
  const float to_lane = plan.lane_offset - plan.pavement;
  Object& detector = point(world, "detector", stop, {to_lane, 1.0F, 0.0F});
  auto& volume = detector.add<Collider>();
  volume.size = detector_size;
  volume.is_trigger = true;
  auto& loader = world.create("loader", &detector).add<Image>();
  loader.rect = {440.0F, 600.0F, 400.0F, 36.0F};
  loader.sprite = sprite("loader");
  loader.object().set_active(false);
  auto& bar = world.create("bar", &loader.object()).add<Image>();
  bar.rect = {446.0F, 606.0F, 388.0F, 24.0F};
  bar.sprite = sprite("loader_bar");
  bar.object().transform().scale = {0.0F, 1.0F, 1.0F};
  if (countdown) {
    detector.add<game::sense>();
  } else {
    auto& sensor = detector.add<game::Detector>();
    sensor.loader = loader.object().ref();
    sensor.bar = bar.object().ref();
  }

  // The figures walk on their own height; their home points are at it too,
  // so one placed at home stands on the pavement.
  Object& man = figure(world, "people", stop, {0.3F, figure_height, -1.5F}, {0.25F, 0.3F, 0.6F, 1.0F});
  man.add<NavAgent>();
  auto& clips = man.add<ClipAnimation>();
  clips.add_clip("walk", 1.0F);
  clips.add_clip("idle", 3.0F);
  clips.default_clip = "idle";
  Object& woman = figure(world, "WomanA", stop, {0.3F, figure_height, 1.5F}, {0.7F, 0.25F, 0.4F, 1.0F});
  woman.add<NavAgent>();
  woman.add<Animator>().add_bool("walk");
  if (countdown) {
    woman.set_active(false); // countdown stops have a male passenger only
  }
  point(world, "inti_pos", stop, {0.3F, figure_height, -1.5F});
  point(world, "int_pos", stop, {0.3F, figure_height, 1.5F});
}

// The seated figures' templates, and the passenger agent that seats copies of them.
void build_passengers(World& world) {
  Object& root = world.create("passengers");
  auto& agent = world.create("pick_drop").add<game::pick_drop>();
  for (const auto& [name, color] :
       {std::pair{"male", Color{0.25F, 0.3F, 0.6F, 1.0F}}, {"female", Color{0.7F, 0.25F, 0.4F, 1.0F}}}) {
    Object& seated = figure(world, name, root, {0.0F, 0.0F, 0.0F}, color);
    seated.get<MeshRenderer>()->size = {0.45F, 1.1F, 0.45F};
    seated.get<MeshRenderer>()->model = Model::rider;
    seated.set_active(false);
    (std::string_view(name) == "male" ? agent.male : agent.female) = seated.ref();
  }
  if (Object* notice = world.find("hud/no_seat")) {
    agent.no_seat = notice->ref();
  }
}

void build_stop_manager(World& world) {
  Object* hud = world.find("hud");
  Object& manager = world.create("stop_manager", hud);
  anchor_to(manager, Anchor::top_left);
  for (const auto& [name, row, icon] :
       {std::tuple{"seats", 0, Icon::seat}, {"pick_ups", 1, Icon::deliveries}, {"cash", 2, Icon::money}}) {
    make_figure(world, &manager, name, {24.0F, 200.0F + 48.0F * static_cast<float>(row), 260.0F, 40.0F},
                icon);
  }
}

} // namespace

void build_stops(World& world, const TownPlan& plan, const game::game_manager& manager) {
  Object& root = world.create("stops");
  Object& shelters = world.create("shelters");
  const ShelterMaterials materials;
  const std::int32_t roads = plan.road_count();
  const std::int32_t count = std::max(plan.options.stop_count, 0);
  for (std::int32_t n = 0; n < count; ++n) {
    // Spread evenly over the roads, on alternate sides.
    const std::int32_t r =
        static_cast<std::int32_t>((static_cast<std::int64_t>(2 * n + 1) * roads) / (2 * count));
    Vec3 a;
    Vec3 b;
    plan.road_ends(r, a, b);
    Vec3 dir = glm::normalize(b - a);
    if (n % 2 == 1) {
      dir = -dir;
    }
    const Vec3 right(dir.z, 0.0F, -dir.x);
    build_stop(world, root, n + 1, 0.5F * (a + b) + right * plan.pavement, dir, plan, manager);
    build_shelter(world, shelters, n + 1, *root.children().back(), materials);
    build_marks(world, *root.children().back(), plan.lane_offset - plan.pavement, materials);
  }
  build_passengers(world);
  if (plan.options.stops == StopKind::countdown) {
    build_stop_manager(world);
  }
}

} // namespace tav::content
