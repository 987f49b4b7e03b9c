// The town's AI traffic: car templates, a node on every lane every few tens
// of metres, and the spawner that takes the level's traffic density.

#include "platform/traffic.hpp"
#include "content/level/level_parts.hpp"
#include "game/common/refs.hpp"
#include "game/level/traffic_density.hpp"
#include "platform/audio.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/vehicle.hpp"
#include "platform/world.hpp"

#include <array>
#include <string>

namespace tav::content {

namespace {

struct CarLook {
  const char* name;
  Vec3 size;
  Color color;
  Model model;
};

constexpr std::array<CarLook, 3> car_looks{{
    {"car_saloon", {1.7F, 1.4F, 4.2F}, {0.75F, 0.1F, 0.1F, 1.0F}, Model::car},
    {"car_hatch", {1.6F, 1.5F, 3.6F}, {0.1F, 0.35F, 0.75F, 1.0F}, Model::car},
    {"car_van", {1.9F, 2.0F, 4.8F}, {0.85F, 0.85F, 0.85F, 1.0F}, Model::van},
}};

Object& car_template(World& world, Object& parent, const CarLook& look, float road_top) {
  Object& car = world.create(look.name, &parent);
  car.transform().position = {0.0F, road_top + 0.5F * look.size.y, 0.0F};
  auto& body = car.add<RigidBody>();
  body.kind = BodyKind::kinematic;
  body.mass = 1200.0F;
  car.add<Collider>().size = look.size;
  // The traffic drives it; the controller is there for what reads a
  // vehicle (its speed, the AI-driven flag) and steps nothing itself.
  auto& controller = car.add<VehicleController>();
  controller.ai_driven = true;
  controller.can_control = false;
  controller.set_enabled(false);
  auto& mesh = car.add<MeshRenderer>();
  mesh.primitive = Primitive::box;
  mesh.size = look.size;
  mesh.model = look.model;
  mesh.materials = {make_material(std::string("body_") + look.name, look.color)};
  car.set_active(false);
  return car;
}

} // namespace

void build_traffic(World& world, const TownPlan& plan) {
  Object& traffic = world.create("traffic");
  auto& spawner = traffic.add<TrafficSpawner>();
  traffic.add<game::traffic_density>();
  if (auto* roads = world.find("roads"); roads != nullptr && roads->get<RoadNetwork>() != nullptr) {
    spawner.roads = game::ref_of(*roads->get<RoadNetwork>());
  }
  spawner.max_cars = plan.options.max_cars;
  for (const CarLook& look : car_looks) {
    spawner.car_templates.push_back(car_template(world, traffic, look, plan.road_top).ref());
  }
  // Nodes along both lanes of every road, clear of the crossings.
  const float spacing = std::max(plan.options.car_spacing, 6.0F);
  const float clear = 0.5F * plan.road_width + 4.0F;
  for (std::int32_t r = 0; r < plan.road_count(); ++r) {
    Vec3 a;
    Vec3 b;
    plan.road_ends(r, a, b);
    const Vec3 dir = glm::normalize(b - a);
    const Vec3 right(dir.z, 0.0F, -dir.x);
    const float length = glm::length(b - a) - 2.0F * clear;
    for (float s = 0.3F * std::min(spacing, length); s <= length; s += spacing) {
      spawner.nodes.push_back(a + dir * (clear + s) + right * plan.lane_offset);
      spawner.nodes.push_back(b - dir * (clear + s) - right * plan.lane_offset);
    }
  }
}

} // namespace tav::content
