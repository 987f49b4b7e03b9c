// Vehicles, traffic, steering and the follow camera of a level.

#include "content/level/level_parts.hpp"
#include "game/common/refs.hpp"
#include "game/level/traffic_density.hpp"
#include "game/level/vehicle_spawner.hpp"
#include "platform/render.hpp"
#include "platform/vehicle.hpp"
#include "platform/world.hpp"

#include <array>
#include <string>

namespace tav::content {

namespace {
using game::ref_of;

struct VehicleLook {
  Vec3 size;
  Color color;
};

// Vehicle 1 first: from the small rickshaw up to the largest taxi.
constexpr std::array<VehicleLook, 5> vehicle_looks{{
    {{1.4F, 1.6F, 2.6F}, {0.95F, 0.8F, 0.1F, 1.0F}},
    {{1.5F, 1.7F, 2.9F}, {0.2F, 0.6F, 0.3F, 1.0F}},
    {{1.6F, 1.7F, 3.2F}, {0.2F, 0.4F, 0.8F, 1.0F}},
    {{1.7F, 1.8F, 3.5F}, {0.8F, 0.2F, 0.2F, 1.0F}},
    {{1.8F, 1.9F, 3.9F}, {0.15F, 0.15F, 0.15F, 1.0F}},
}};

Object& make_vehicle(World& world, std::string name, Object* parent, const VehicleLook& look) {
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
  Object& stand_in = make_vehicle(world, "default_vehicle", nullptr, vehicle_looks.front());
  stand_in.set_tag("Player");
  stand_in.get<VehicleController>()->player_controlled = true;

  Object& templates = world.create("vehicles");
  Object& points = world.create("spawn_points");
  auto& spawner = world.create("vehicle_spawner").add<game::vehicle_spawner>();
  for (std::size_t i = 0; i < vehicle_looks.size(); ++i) {
    const std::string number = std::to_string(i + 1);
    Object& vehicle = make_vehicle(world, "vehicle_" + number, &templates, vehicle_looks[i]);
    vehicle.set_active(false);
    spawner.vehicles.push_back(ref_of(vehicle));

    Object& point = world.create("spawn_" + number, &points);
    point.transform().position = {4.0F * static_cast<float>(i), 0.5F, -20.0F + 6.0F * static_cast<float>(i)};
    point.transform().set_euler_degrees({0.0F, 15.0F * static_cast<float>(i), 0.0F});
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
