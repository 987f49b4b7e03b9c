/*
 * Replaces the scene's player-controlled vehicles with a copy of the template for the stored
 * choice, placed at its spawn point, and points the follow camera at it. The checks that end the
 * method early come before anything is destroyed, so an early return leaves the scene as it was.
 */
#include "game/level/vehicle_spawner.hpp"

#include "game/common/number_text.hpp"
#include "game/common/refs.hpp"
#include "game/vehicle/vehicle_catalogue.hpp"
#include "platform/process.hpp"
#include "platform/vehicle.hpp"

namespace tav::game {

void vehicle_spawner::on_create() {
  Process& p = process();
  // The vehicles the scene was built with stay when the stored one cannot be
  // spawned: a level with the wrong vehicle can still be played, one without
  // any cannot.
  const Vehicle* chosen = stored_vehicle(p, "vehicle_spawner", "the scene's own vehicle stays");
  if (chosen == nullptr) {
    return;
  }
  // Vehicle numbers start at 1: vehicle 3 uses element 2 of both lists, and a list too short for
  // it gives null below.
  const auto index = static_cast<std::size_t>(chosen->number - 1);
  Object* source = index < vehicles.size() ? vehicles[index].get() : nullptr;
  const Object* spawn = index < spawn_points.size() ? spawn_points[index].get() : nullptr;
  if (source == nullptr || spawn == nullptr) {
    p.log().line("vehicle_spawner: the scene supplies no vehicle template or spawn point for vehicle " +
                 plain_number(chosen->number) + "; the scene's own vehicle stays");
    return;
  }

  // Runs before the copy is made, so the new vehicle cannot be among those removed.
  for (VehicleController* vehicle : world().find_all<VehicleController>()) {
    if (vehicle->player_controlled) {
      world().destroy(vehicle->object());
    }
  }

  Object& copy = world().instantiate(*source);
  copy.set_world_position(spawn->world_position());
  copy.set_world_rotation(spawn->world_rotation());
  // The templates are inactive, so the copy has to be woken, and it is already in place by then.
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
