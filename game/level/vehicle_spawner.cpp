#include "game/level/vehicle_spawner.hpp"

#include "game/common/refs.hpp"
#include "game/state/settings_keys.hpp"
#include "platform/process.hpp"
#include "platform/vehicle.hpp"

#include <string>

namespace tav::game {

void vehicle_spawner::on_create() {
  Process& p = process();
  const std::int32_t v = p.store().get_int(stored_key("player_auto"));
  const auto index = static_cast<std::size_t>(v - 1);
  Object* source = v >= 1 && index < vehicles.size() ? vehicles[index].get() : nullptr;
  const Object* spawn = v >= 1 && index < spawn_points.size() ? spawn_points[index].get() : nullptr;
  if (source == nullptr || spawn == nullptr) {
    // The vehicles the scene was built with stay: a level with the wrong
    // vehicle can still be played, one without any cannot.
    p.log().line("vehicle_spawner: stored \"player_auto\" " + std::to_string(v) +
                 " has no vehicle template or spawn point; the scene's own vehicle stays");
    return;
  }

  for (VehicleController* vehicle : world().find_all<VehicleController>()) {
    if (vehicle->player_controlled) {
      world().destroy(vehicle->object());
    }
  }

  Object& copy = world().instantiate(*source);
  copy.set_world_position(spawn->world_position());
  copy.set_world_rotation(spawn->world_rotation());
  copy.set_active(true);
  copy.set_tag("Player");
  if (auto* controller = copy.get_in_children<VehicleController>(true)) {
    controller->player_controlled = true;
  } else {
    p.log().line("vehicle_spawner: " + copy.name() + " has no vehicle controller; nothing can drive it");
  }
  if (auto* camera = world().find_first<FollowCamera>()) {
    camera->target = ref_of(copy);
  }
}

} // namespace tav::game
