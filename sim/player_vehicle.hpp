#pragma once
// The player's vehicle and the driving controls, as the vehicle and town
// commands find them; an error a script can read when there are none.

#include "platform/vehicle.hpp"
#include "platform/world.hpp"
#include "sim/command_error.hpp"

namespace tav::sim {

inline VehicleController& player_vehicle(World& world) {
  for (VehicleController* vehicle : world.find_all<VehicleController>()) {
    if (vehicle->player_controlled && !vehicle->object().is_pending_destroy()) {
      return *vehicle;
    }
  }
  throw CommandError("there is no player's vehicle (load the level first)");
}

inline DrivingControls& driving_controls(World& world) {
  if (auto* controls = world.find_first<DrivingControls>()) {
    return *controls;
  }
  throw CommandError("the scene has no driving controls");
}

} // namespace tav::sim
