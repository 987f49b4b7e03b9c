// run-level: the game's own ride driver plays a whole level, and each thing
// that happens on the way is answered as a line of its own.

#include "adapter/ride_events.hpp"

#include "adapter/game_commands.hpp"
#include "game/level/ride_driver.hpp"
#include "platform/ride_driver.hpp"
#include "sim/command_error.hpp"
#include "sim/values.hpp"

#include <string>
#include <vector>

namespace tav::sim {

// Plays a level to its end, or to a cap on frames, by letting the ride driver act before and after
// each stepped frame, and turns what it reports into JSON. The driver is made on first use and
// kept by the GameCommands object, so later runs get the same one. Events go from after_frame
// through ride_event_json to the session as they happen. The closing summary takes the same path
// and becomes the command's own answer.
json ride_event_json(const RideEvent& event) {
  json line = {{"ok", true}, {"event", event.kind}, {"frame", event.frame}, {"time", event.time}};
  for (const auto& [name, value] : event.texts) {
    line[name] = value;
  }
  for (const auto& [name, value] : event.numbers) {
    // A value that survives the trip through an integer is written as one: 3.0 gives 3, while 2.5
    // would come back as 2 and so goes out as a float.
    line[name] = value == static_cast<double>(static_cast<std::int64_t>(value))
                     ? json(static_cast<std::int64_t>(value))
                     : float_json(static_cast<float>(value));
  }
  return line;
}

RideDriver& GameCommands::ride() {
  if (ride_ == nullptr) {
    ride_ = std::make_unique<game::ride_driver>();
  }
  return *ride_;
}

json GameCommands::cmd_run_level(Words args) {
  constexpr std::string_view usage = "run-level free|career <N>|challenge <N>|current [max <N> [frames]]";
  if (args.empty()) {
    throw CommandError(std::string("usage: ") + std::string(usage));
  }
  RideDriver* driver = &ride();
  const std::string mode = args[0].text;
  if (mode == "current") {
    // The level the menu's own buttons chose and loaded, played as it stands.
    driver->take_over();
  } else {
    // Counts the words that name the level: 1 for "free", 2 for "career 4". What is left after
    // them is the cap.
    std::int32_t number = 0;
    std::size_t used = 1;
    if (mode != "free") {
      const auto parsed = args.size() > 1 ? parse_int32(args[1].text) : std::nullopt;
      if (!parsed) {
        throw CommandError("run-level " + mode + " needs a level number (usage: " + std::string(usage) + ")");
      }
      number = *parsed;
      used = 2;
    }
    args = args.subspan(used);
    if (const std::string refused = driver->choose(process_, mode, number); !refused.empty()) {
      throw CommandError(refused);
    }
    step(); // the level loads
  }
  // With "current" the mode word is still in args, because only the other branch cut it off, so it
  // is skipped here.
  const std::uint64_t cap = parse_cap(mode == "current" ? args.subspan(1) : args);
  std::vector<RideEvent> events;
  std::uint64_t frames = 0;
  while (!driver->finished() && frames < cap) {
    driver->before_frame(process_);
    step();
    ++frames;
    driver->after_frame(process_, events);
    for (const RideEvent& event : events) {
      session_.answer_first(ride_event_json(event));
    }
    // The vector is used again for the next frame; an event left in it would be answered twice.
    events.clear();
  }
  json answer = ride_event_json(driver->summary(process_));
  // An event line carries these two keys, but here the object is nested under "run_level", where
  // they have no use.
  answer.erase("event");
  answer.erase("ok");
  answer["frames"] = frames;
  answer["finished"] = driver->finished();
  return {{"run_level", answer}};
}

} // namespace tav::sim
