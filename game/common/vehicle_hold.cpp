/*
 * Keeps one process-wide set of hold flags for a single vehicle and derives the body's kinematic
 * state from them. Holding and releasing rewrite that record first and then apply it to the body.
 * The walk query only reads it.
 */
#include "game/common/vehicle_hold.hpp"

#include "platform/object.hpp"
#include "platform/physics.hpp"
#include "platform/process.hpp"
#include "platform/world.hpp"

namespace tav::game {

namespace {
vehicle_hold_record& holds_of(Process& process, Object& vehicle) {
  auto& holds = process.globals().get<vehicle_hold_record>();
  // An empty reference differs from the vehicle too, so flags left by a vehicle that is gone never
  // pass to the next one.
  if (holds.vehicle.get() != &vehicle) {
    holds = vehicle_hold_record{};
    holds.vehicle = vehicle.ref();
  }
  return holds;
}

bool& flag_of(vehicle_hold_record& holds, HoldSource source) {
  switch (source) {
  case HoldSource::walk:
    return holds.walk;
  case HoldSource::stop_walk:
    return holds.stop_walk;
  case HoldSource::fuel_pop:
    return holds.fuel_pop;
  case HoldSource::fine_pop:
    break;
  }
  return holds.fine_pop;
}

void apply(Object& vehicle, const vehicle_hold_record& holds) {
  if (auto* body = vehicle.get<RigidBody>()) {
    body->set_kinematic(holds.any());
  }
}
} // namespace

void hold_vehicle(Process& process, Object* vehicle, HoldSource source, bool held) {
  if (vehicle == nullptr) {
    return;
  }
  vehicle_hold_record& holds = holds_of(process, *vehicle);
  // With walk and fuel_pop both set, clearing fuel_pop leaves any() true, so the body stays
  // kinematic until the walk ends.
  flag_of(holds, source) = held;
  apply(*vehicle, holds);
}

void release_vehicle(Process& process, Object* vehicle) {
  if (vehicle == nullptr) {
    return;
  }
  vehicle_hold_record& holds = holds_of(process, *vehicle);
  holds = vehicle_hold_record{};
  holds.vehicle = vehicle->ref();
  apply(*vehicle, holds);
}

Object* held_player(const World& world) {
  return world.first_with_tag("Player",
                              [](const Object& vehicle) { return vehicle.get<RigidBody>() != nullptr; });
}

bool walk_under_way(Process& process, const Object* vehicle) {
  // Read directly, because holds_of would wipe another vehicle's holds merely for being asked.
  const auto& holds = process.globals().get<vehicle_hold_record>();
  return (holds.walk || holds.stop_walk) && vehicle != nullptr && holds.vehicle.get() == vehicle;
}

} // namespace tav::game
