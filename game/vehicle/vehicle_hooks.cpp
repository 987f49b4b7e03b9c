/*
 * Ties the vehicle package to the game's state: the tank level decides whether the pedals work,
 * and first-frame hooks connect the driver's animator and the dashboard.
 */
#include "game/vehicle/vehicle_hooks.hpp"

#include "game/common/refs.hpp"
#include "game/passengers/vehicle_markers.hpp"
#include "game/state/game_stats.hpp"
#include "game/vehicle/dashboard_inputs.hpp"
#include "platform/process.hpp"
#include "platform/world.hpp"

namespace tav::game {

bool vehicle_hooks::pedals_work(Process& process) {
  return process.globals().get<game_stats_record>().current_gas > 0.0F;
}

std::int32_t vehicle_hooks::driver_turn(float left, float right) {
  if (left > 0.0F) {
    return 1;
  }
  return right > 0.0F ? -1 : 0;
}

void vehicle_hooks::controls_first_frame(DrivingControls& controls) {
  const dri* marker = controls.world().find_first<dri>();
  Animator* figure = marker == nullptr ? nullptr : marker->object().get<Animator>();
  // Assigned even when the marker or its Animator is missing, so the controls then hold an empty
  // reference and not an earlier one.
  controls.driver = figure == nullptr ? Ref<Animator>{} : ref_of(*figure);
}

void vehicle_hooks::vehicle_first_frame(VehicleController& vehicle) {
  Process& p = vehicle.process();
  if (DashboardInputs* dashboard = p.globals().get<DashboardInputs_record>().Static.get()) {
    dashboard->GetVehicle(vehicle);
  }
}

} // namespace tav::game
