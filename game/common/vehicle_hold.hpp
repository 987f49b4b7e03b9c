#pragma once
// Who holds the player's vehicle still. A boarding walk, the no-seat notice,
// a countdown stop's walk and the fuel and fine popups each hold it for their
// own reasons; a release lets go of one reason only, and the vehicle drives
// again when no reason is left. Without this a popup closed during a walk set
// the taxi free mid-walk, and a walk that ended under a popup freed the taxi
// the popup was meant to keep.

#include "platform/globals.hpp"
#include "platform/handle.hpp"

#include <cstdint>
#include <string_view>
#include <tuple>

namespace tav {
class Process;
class Object;
class World;
} // namespace tav

namespace tav::game {

enum class HoldSource : std::uint8_t { walk, stop_walk, fuel_pop, fine_pop };

struct vehicle_hold_record {
  static constexpr std::string_view record_name = "vehicle_hold";

  Ref<Object> vehicle;    ///< the vehicle the holds below belong to; another vehicle starts with none
  bool walk = false;      ///< a passenger walks to or from it, or the no-seat notice shows
  bool stop_walk = false; ///< a countdown stop's passenger walks
  bool fuel_pop = false;  ///< the fuel popup is open
  bool fine_pop = false;  ///< the fine popup waits to be paid

  [[nodiscard]] bool any() const { return walk || stop_walk || fuel_pop || fine_pop; }

  static constexpr auto fields() {
    using h = vehicle_hold_record;
    return std::tuple{field("vehicle", &h::vehicle, FieldRole::read_only), field("walk", &h::walk),
                      field("stop_walk", &h::stop_walk), field("fuel_pop", &h::fuel_pop),
                      field("fine_pop", &h::fine_pop)};
  }
};

/// Holds or releases `vehicle` for `source`; its body is kinematic exactly
/// while some source holds it.
void hold_vehicle(Process& process, Object* vehicle, HoldSource source, bool held);

/// True while a passenger walks to or from `vehicle` (at a timed stop or a
/// countdown stop): no stop starts another boarding until it ends.
[[nodiscard]] bool walk_under_way(Process& process, const Object* vehicle);

/// Lets go of every hold: a level's first frame starts with a free vehicle.
void release_vehicle(Process& process, Object* vehicle);

/// The vehicle the level's popups hold: the first object tagged "Player" that has a body.
[[nodiscard]] Object* held_player(const World& world);

} // namespace tav::game
