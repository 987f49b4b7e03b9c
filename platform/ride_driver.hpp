#pragma once
// A driver that plays a whole level by itself, for tests and benchmarks: it
// chooses the level as the menu would, then drives the taxi to the nearest
// waiting stop, waits for the passenger, drives to the destination, and so
// on until a result panel shows. The game supplies it (its rules decide what
// a stop, a fare and a result are); the host that plays levels with it
// (the simulator's run-level, the autopilot) makes one and runs the frames.
//
//   game::ride_driver driver;
//   driver.choose(process, "career", 1);          // "" or why not
//   (or, once the menu has loaded a level: driver.take_over();)
//   while (!driver.finished()) {
//     driver.before_frame(process);
//     process.frame();
//     driver.after_frame(process, events);
//   }

#include "platform/in_place_list.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tav {

class Process;

/// Something that happened in the ride: "boarding", "delivery", "damage",
/// "fine", "refuel", "stuck", "result", with its numbers and texts by name.
/// Kinds and names are the driver's own constants; the event holds its
/// values in place, so telling one during a ride allocates nothing (a text
/// value, a stop's name or a result, is short enough to stay in place too).
struct RideEvent {
  std::string_view kind;
  std::uint64_t frame = 0;
  double time = 0.0; ///< scaled seconds since the level started
  InPlaceList<std::pair<std::string_view, double>, 12> numbers;
  InPlaceList<std::pair<std::string_view, std::string>, 2> texts;
};

class RideDriver {
public:
  RideDriver() = default;
  RideDriver(const RideDriver&) = delete;
  RideDriver& operator=(const RideDriver&) = delete;
  virtual ~RideDriver() = default;

  /// Writes the choice of `mode` ("free", "career", "challenge") and level
  /// `number` as the menu's level choice does and asks for the level scene.
  /// Answers "" or why the choice is not one.
  virtual std::string choose(Process& process, std::string_view mode, std::int32_t number) = 0;
  /// Plays the level now loaded, chosen elsewhere (by the menu's buttons):
  /// the ride starts afresh with the next before_frame.
  virtual void take_over() = 0;
  /// Sets the taxi's inputs (and presses what a player would) for the coming frame.
  virtual void before_frame(Process& process) = 0;
  /// Adds what the frame brought to `events`.
  virtual void after_frame(Process& process, std::vector<RideEvent>& events) = 0;
  /// A result panel shows.
  [[nodiscard]] virtual bool finished() const = 0;
  /// The totals so far, as an event of kind "summary".
  [[nodiscard]] virtual RideEvent summary(Process& process) const = 0;
};

} // namespace tav
