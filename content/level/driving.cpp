// Vehicles, traffic, steering and the follow camera of a level.

#include "content/level/level_parts.hpp"
#include "game/common/refs.hpp"
#include "game/level/traffic_density.hpp"
#include "game/level/vehicle_spawner.hpp"
#include "platform/render.hpp"
#include "game/vehicle/vehicle_catalogue.hpp"
#include "platform/vehicle.hpp"
#include "platform/world.hpp"

#include <string>

namespace tav::content {

namespace {
using game::ref_of;

Object& make_vehicle(World& world, std::string name, Object* parent, const game::VehicleLook& look) {
  Object& vehicle = world.create(std::move(name), parent);
  vehicle.add<VehicleController>();
  auto& mesh = vehicle.add<MeshRenderer>();
  mesh.primitive = Primitive::box;
  mesh.size = look.size;
  mesh.materials = {make_material("body_" + vehicle.name(), look.color)};
  return vehicle;
}
} // namespace

void build_driving(World& world) {
  // Drivable even when the stored vehicle cannot be spawned; the spawner
  // replaces it with the chosen one.
  Object& stand_in = make_vehicle(world, "default_vehicle", nullptr, game::vehicle_catalogue.front().look);
  stand_in.set_tag("Player");
  stand_in.get<VehicleController>()->player_controlled = true;

  Object& templates = world.create("vehicles");
  Object& points = world.create("spawn_points");
  auto& spawner = world.create("vehicle_spawner").add<game::vehicle_spawner>();
  for (const game::Vehicle& row : game::vehicle_catalogue) {
    const auto i = static_cast<float>(row.number - 1);
    const std::string number = std::to_string(row.number);
    Object& vehicle = make_vehicle(world, "vehicle_" + number, &templates, row.look);
    vehicle.set_active(false);
    spawner.vehicles.push_back(ref_of(vehicle));

    Object& point = world.create("spawn_" + number, &points);
    point.transform().position = {4.0F * i, 0.5F, -20.0F + 6.0F * i};
    point.transform().set_euler_degrees({0.0F, 15.0F * i, 0.0F});
    spawner.spawn_points.push_back(ref_of(point));
  }

  Object& traffic = world.create("traffic");
  traffic.add<TrafficSpawner>();
  traffic.add<game::traffic_density>();

  world.create("driving_controls").add<DrivingControls>();

  Object& camera = world.create("camera");
  camera.add<Camera>();
  camera.add<FollowCamera>().target = ref_of(stand_in);
}

} // namespace tav::content
