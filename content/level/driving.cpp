// Vehicles, steering and the follow camera of a level.

#include "content/level/level_parts.hpp"
#include "content/looks.hpp"
#include "content/vehicle_model.hpp"
#include "game/common/refs.hpp"
#include "game/level/vehicle_spawner.hpp"
#include "game/passengers/vehicle_markers.hpp"
#include "game/vehicle/vehicle_catalogue.hpp"
#include "platform/animation.hpp"
#include "platform/audio.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/ui.hpp"
#include "platform/vehicle.hpp"
#include "platform/world.hpp"

#include <algorithm>
#include <string>
#include <utility>

namespace tav::content {

namespace {
using game::ref_of;

Object& make_vehicle(World& world, std::string name, Object* parent, const game::Vehicle& row) {
  const game::VehicleLook& look = row.look;
  Object& vehicle = world.create(std::move(name), parent);
  auto& body = vehicle.add<RigidBody>();
  body.mass = row.body_mass;
  body.angular_damping = 2.0F;
  vehicle.add<Collider>().size = look.size;
  auto& controller = vehicle.add<VehicleController>();
  controller.top_speed_kmh = row.top_speed;
  controller.engine_force = row.engine_force;
  controller.brake_force = 2.5F * row.engine_force;
  controller.wheelbase = look.size.z * 0.7F;
  give_vehicle_look(vehicle.add<MeshRenderer>(), look, vehicle.name());

  auto& crash = world.create("crash_sound", &vehicle).add<AudioSource>();
  crash.clip = "crash";
  controller.crash_sound = ref_of(crash);
  // The engine and the tyres follow this vehicle while the player drives it.
  for (const char* clip : {"engine", "tyres"}) {
    auto& sound = world.create(std::string(clip) + "_sound", &vehicle).add<AudioSource>();
    sound.clip = clip;
    sound.loop = true;
    sound.play_on_create = true;
  }
  Object& sparks = world.create("contact_effect", &vehicle);
  auto& spark_mesh = sparks.add<MeshRenderer>();
  spark_mesh.primitive = Primitive::sphere;
  spark_mesh.size = Vec3(0.3F);
  sparks.set_active(false);
  controller.contact_effect = sparks.ref();
  return vehicle;
}

Object& point(World& world, std::string name, Object& parent, Vec3 position) {
  Object& object = world.create(std::move(name), &parent);
  object.transform().position = position;
  return object;
}

// What the passengers use of a vehicle: the place beside it they walk to,
// the bodies stop volumes react to, a seat per passenger, the object seated
// figures ride under, and the driver.
void add_passenger_parts(World& world, Object& vehicle, const game::Vehicle& row) {
  const Vec3 size = row.look.size;
  // At a standing figure's height, so one placed there stands on the road.
  point(world, "agent_tar", vehicle, {0.5F * size.x + 1.0F, 0.4F, 0.0F});
  auto& detect = point(world, "detect", vehicle, {0.0F, 0.0F, 0.0F}).add<Collider>();
  detect.size = Vec3(0.5F);
  detect.is_trigger = true;
  Object& sensor = point(world, "sensor", vehicle, {0.0F, 0.0F, 0.0F});
  sensor.set_tag("sensor");
  auto& sensed = sensor.add<Collider>();
  sensed.size = Vec3(0.6F);
  sensed.is_trigger = true;

  Object& riders = point(world, "par", vehicle, {0.0F, 0.0F, 0.0F});
  riders.add<game::par>();
  // Two abreast, rows from behind the driver to the back.
  const float first_row = 0.5F * size.z - 1.2F;
  for (std::int32_t seat = 0; seat < row.seats; ++seat) {
    const float across = (seat % 2 == 0 ? -0.25F : 0.25F) * size.x;
    const float back = first_row - 0.7F * static_cast<float>(seat / 2 + 1);
    Object& marker = point(world, "seat_" + std::to_string(seat + 1), vehicle, {across, 0.1F, back});
    marker.transform().scale = Vec3(0.8F);
    marker.add<game::seat_no>();
  }
  Object& driver = point(world, "dri", vehicle, {0.0F, 0.2F, first_row});
  driver.add<game::dri>();
  driver.add<Animator>().add_integer("turn");
  auto& figure = driver.add<MeshRenderer>();
  figure.primitive = Primitive::capsule;
  figure.model = Model::rider;
  figure.size = {0.4F, 0.9F, 0.4F};
}

// The ground ends in walls, so no vehicle drives off the world.
void build_edges(World& world, const TownPlan& plan) {
  const float half = plan.half();
  constexpr float thick = 2.0F;
  Object& edges = world.create("ground_edges");
  const std::array<std::pair<Vec3, Vec3>, 4> walls{{
      {{0.0F, 1.0F, half}, {2.0F * half, 2.0F, thick}},
      {{0.0F, 1.0F, -half}, {2.0F * half, 2.0F, thick}},
      {{half, 1.0F, 0.0F}, {thick, 2.0F, 2.0F * half}},
      {{-half, 1.0F, 0.0F}, {thick, 2.0F, 2.0F * half}},
  }};
  int n = 0;
  for (const auto& [position, size] : walls) {
    Object& wall = world.create("edge_" + std::to_string(++n), &edges);
    wall.transform().position = position;
    wall.add<Collider>().size = size;
  }
}

Ref<HoldButton> hold_button(World& world, Object& parent, std::string name, UiRect rect) {
  auto& button = world.create(std::move(name), &parent).add<HoldButton>();
  button.rect = rect;
  return ref_of(button);
}

// The on-screen controls along the bottom of the screen: steering on the left
// thumb, pedals on the right.
void build_controls(World& world) {
  Object& root = world.create("driving_controls");
  set_look(root, look(LookKind::none), Layer::controls);
  auto& controls = root.add<DrivingControls>();
  // Steering under the left thumb, pedals under the right, on any screen.
  anchor_to(root, Anchor::bottom_left);
  controls.left = hold_button(world, root, "left", {40.0F, 560.0F, 120.0F, 120.0F});
  controls.right = hold_button(world, root, "right", {180.0F, 560.0F, 120.0F, 120.0F});
  controls.brake = hold_button(world, root, "brake", {960.0F, 560.0F, 120.0F, 120.0F});
  controls.gas = hold_button(world, root, "gas", {1110.0F, 530.0F, 130.0F, 150.0F});
  for (const Ref<HoldButton>* pedal : {&controls.brake, &controls.gas}) {
    anchor_to(pedal->get()->object(), Anchor::bottom_right);
  }
  auto& wheel = world.create("wheel", &root).add<SteeringWheel>();
  wheel.rect = {40.0F, 440.0F, 260.0F, 260.0F};
  wheel.object().set_active(false);
  controls.wheel = ref_of(wheel);
}
} // namespace

void build_driving(World& world, const TownPlan& plan) {
  // Drivable even when the stored vehicle cannot be spawned; the spawner
  // replaces it with the chosen one.
  const game::Vehicle& first = game::vehicle_catalogue.front();
  Object& stand_in = make_vehicle(world, "default_vehicle", nullptr, first);
  add_passenger_parts(world, stand_in, first);
  stand_in.set_tag("Player");
  stand_in.transform().position = {plan.lane_offset, plan.road_top + 0.5F * first.look.size.y, -20.0F};
  stand_in.get<VehicleController>()->player_controlled = true;

  Object& templates = world.create("vehicles");
  Object& points = world.create("spawn_points");
  auto& spawner = world.create("vehicle_spawner").add<game::vehicle_spawner>();
  for (const game::Vehicle& row : game::vehicle_catalogue) {
    const auto i = static_cast<float>(row.number - 1);
    const std::string number = std::to_string(row.number);
    Object& vehicle = make_vehicle(world, "vehicle_" + number, &templates, row);
    add_passenger_parts(world, vehicle, row);
    vehicle.set_active(false);
    spawner.vehicles.push_back(ref_of(vehicle));

    // In the lane of the main road that runs north, one behind the other.
    Object& spawn = world.create("spawn_" + number, &points);
    spawn.transform().position = {plan.lane_offset, plan.road_top + 0.5F * row.look.size.y,
                                  -20.0F - 6.0F * i};
    spawner.spawn_points.push_back(ref_of(spawn));
  }

  build_controls(world);
  build_edges(world, plan);

  Object& camera = world.create("camera");
  camera.add<Camera>();
  camera.add<FollowCamera>().target = ref_of(stand_in);
}

} // namespace tav::content
