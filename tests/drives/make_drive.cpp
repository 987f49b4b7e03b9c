// make_drive: plays a level headless as a player at the keys or a pad
// would, and writes down only the changes of what is held, frame by frame:
// a recorded drive (docs/recorded_drives.md), which the window plays back
// through real SDL events (tavlomir --drive FILE).
//
//   make_drive career 1 keys > tests/drives/career_1_keys.txt
//
// The player looks at the town as one looks at the screen: the game's ride
// driver decides where to go (the nearest waiting stop, then the
// destination) and what it would do with the pedals and the wheel, but never
// touches the taxi; this player only holds or lets go of whole keys (the
// gas, the brake, left, right), one change at a time and at most one every
// sixth frame (ten changes a second). The low-fuel button, the fuel popup
// and a fine it answers by their keys (client/button_keys), with its hands
// off the wheel first. It never yields and never teleports: a ride that
// needs a tow is refused, and so is one that ends without the level won.
// After a boarding, a fare, and whenever the level has held the taxi (its
// start, a passenger walking, a popup), it stands a second longer before it
// goes on: a hold or a walk that ends a few frames earlier or later then
// changes nothing of the drive that follows.

#include "client/button_keys.hpp"
#include "game/level/ride_driver.hpp"
#include "game/level/warning_manager_record.hpp"
#include "host/level_start.hpp"
#include "host/startup.hpp"
#include "platform/input.hpp"
#include "platform/object.hpp"
#include "platform/physics.hpp"
#include "platform/process.hpp"
#include "platform/vehicle.hpp"
#include "platform/world.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace tav;

constexpr int frames_per_change = 6;     ///< 1/60 s frames: ten changes a second at most
constexpr int pad_frames_per_change = 7; ///< a thumb on a pad, a little slower: its own drive
constexpr int most_frames = 60 * 60 * 10;
constexpr int slack_frames = 60; ///< standing still after a boarding, a fare or a hold

/// The controls a player holds, each down or up.
enum Control : std::uint8_t { gas, brake, left, right, control_count };

/// What each control is called in a recording, by keys and by a pad.
/// The brake (Space, the left trigger) backs the taxi off once it stands, as its pedal does.
constexpr std::array<std::string_view, control_count> key_names = {"key Up", "key Space", "key Left",
                                                                   "key Right"};
constexpr std::array<std::string_view, control_count> pad_names = {"pad righttrigger", "pad lefttrigger",
                                                                   "pad dpleft", "pad dpright"};

using Held = std::array<bool, control_count>;

/// What the ride driver asks of the taxi, as whole keys.
Held as_keys(const VehicleController& taxi) {
  Held held{};
  held[gas] = taxi.throttle > 0.2F;
  held[brake] = taxi.brake > 0.3F;
  held[left] = taxi.steer < -0.3F;
  held[right] = taxi.steer > 0.3F;
  return held;
}

bool shown(const World& world, std::string_view path) {
  const Object* object = world.find(path);
  return object != nullptr && object->active_in_hierarchy();
}

/// The level holds the taxi (the start, a passenger walking, a popup): its
/// body is moved by the game, not by the wheels.
bool held_by_the_game(const VehicleController& taxi) {
  const auto* body = taxi.object().get<RigidBody>();
  return body != nullptr && body->kind == BodyKind::kinematic;
}

/// The axes the window sets for what is held: the keys' (client/held_keys)
/// and a pad's (client/gamepads) come out the same for whole presses.
void hold(Input& input, const Held& held) {
  const auto axis = [](bool minus, bool plus) { return (plus ? 1.0F : 0.0F) - (minus ? 1.0F : 0.0F); };
  input.set_axis(std::string(axis_names::vertical), held[gas] ? 1.0F : 0.0F);
  input.set_axis(std::string(axis_names::horizontal), axis(held[left], held[right]));
  input.set_axis(std::string(axis_names::brake), held[brake] ? 1.0F : 0.0F);
}

/// The one control to change next, towards `wanted`, or -1: one change at a
/// time, as a hand makes them, the gas let go and the brake pressed first.
int next_change(const Held& held, const Held& wanted) {
  const auto differs = [&](Control c) { return held[c] != wanted[c]; };
  if (differs(gas) && !wanted[gas]) {
    return gas;
  }
  if (differs(brake) && wanted[brake]) {
    return brake;
  }
  for (const Control c : {left, right, brake, gas}) {
    if (differs(c)) {
      return c;
    }
  }
  return -1;
}

/// The recording's lines, and the pace they keep.
struct Recorder {
  bool pad = false;
  std::vector<std::string> lines;
  int pace = frames_per_change;
  int last = -frames_per_change;

  [[nodiscard]] bool may_change(int frame) const { return frame - last >= pace; }
  void control(int frame, int c, bool down) {
    const std::string_view name = (pad ? pad_names : key_names)[static_cast<std::size_t>(c)];
    add(frame, std::string(name), down);
  }
  /// A popup's key (client/button_keys), by its key name.
  void key(int frame, std::string_view key_name, bool down) {
    for (const client::ButtonKey& entry : client::button_keys) {
      if (entry.key == key_name) {
        add(frame, pad ? "pad " + std::string(entry.pad) : "key " + std::string(entry.key), down);
        return;
      }
    }
  }
  void add(int frame, const std::string& name, bool down) {
    lines.push_back(std::to_string(frame) + " " + name + (down ? " down" : " up"));
    last = frame;
  }
};

/// The key a popup asks for now, as a player sees it: a fine to pay, the
/// fuel popup open, or the low-fuel warning up; "" while the tank is low
/// and nothing to press shows yet, nothing when all is well (the ride
/// driver, who would press them itself, is asked only then).
std::optional<std::string_view> popup_wants(Process& process) {
  const World& world = process.world();
  if (shown(world, "hud/fine_pop") || shown(world, "hud/fuel_pop")) {
    return "Return";
  }
  if (!process.globals().get<game::warning_manager_record>().is_out_of_fuel) {
    return std::nullopt;
  }
  return shown(world, "hud/warn/low_fuel") || shown(world, "hud/fl_btn") ? "F" : "";
}

int refuse(const std::string& why) {
  std::cerr << "make_drive: " << why << '\n';
  return 1;
}

} // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() != 3 || (args[2] != "keys" && args[2] != "pad")) {
    return refuse("usage: make_drive career|challenge N keys|pad");
  }
  const bool pad = args[2] == "pad";
  const auto choice = host::parse_level_choice({args[0], args[1]});
  if (const auto* problem = std::get_if<std::string>(&choice)) {
    return refuse(*problem);
  }
  host::HostOptions options;
  options.memory_store = true;
  options.seed = 1;
  auto process = host::start_game(options);
  if (!host::start_level(*process, std::get<host::LevelChoice>(choice))) {
    return refuse("the level cannot be loaded");
  }
  // The same start the window makes: the level asked for, then frames.
  game::ride_driver brain;
  brain.take_over();
  Recorder out;
  out.pad = pad;
  out.pace = pad ? pad_frames_per_change : frames_per_change;
  std::vector<RideEvent> events;
  Held held{};
  int slack = 0;
  std::string_view pressing; ///< a popup's key held down
  for (int frame = 0; frame < most_frames; ++frame) {
    World& world = process->world();
    VehicleController* taxi = nullptr;
    for (VehicleController* vehicle : world.find_all<VehicleController>()) {
      if (vehicle->player_controlled) {
        taxi = vehicle;
      }
    }
    if (taxi != nullptr && held_by_the_game(*taxi)) {
      slack = slack_frames;
    }
    const std::optional<std::string_view> popup_key = popup_wants(*process);
    if (taxi != nullptr && out.may_change(frame)) {
      if (!pressing.empty()) {
        out.key(frame, pressing, false);
        pressing = {};
      } else if (popup_key) {
        // Feet off the pedals and hands off the wheel first, then the key.
        if (const int c = next_change(held, Held{}); c >= 0) {
          held[static_cast<std::size_t>(c)] = !held[static_cast<std::size_t>(c)];
          out.control(frame, c, held[static_cast<std::size_t>(c)]);
        } else if (!popup_key->empty()) {
          out.key(frame, *popup_key, true);
          client::press_button_key(world, *popup_key, false);
          pressing = *popup_key;
        }
      } else {
        // What the ride driver would do, without letting it touch the taxi:
        // in the window only the keys reach it.
        const float throttle = taxi->throttle;
        const float brake_was = taxi->brake;
        const float steer = taxi->steer;
        brain.before_frame(*process);
        const Held wanted = slack > 0 ? Held{} : as_keys(*taxi);
        taxi->set_inputs(throttle, brake_was, steer);
        if (const int c = next_change(held, wanted); c >= 0) {
          held[static_cast<std::size_t>(c)] = wanted[static_cast<std::size_t>(c)];
          out.control(frame, c, held[static_cast<std::size_t>(c)]);
        }
      }
    }
    hold(process->input(), held);
    process->frame();
    slack = std::max(0, slack - 1);
    events.clear();
    brain.after_frame(*process, events);
    for (const RideEvent& event : events) {
      if (event.kind == "towed") {
        return refuse("the ride needed a tow at frame " + std::to_string(frame));
      }
      if (event.kind == "boarding" || event.kind == "delivery") {
        slack = slack_frames;
      }
      std::cerr << "frame " << frame << ": " << event.kind << '\n';
    }
    if (shown(process->world(), "hud/game_com")) {
      std::cout << "# " << args[0] << ' ' << args[1] << " by " << args[2] << ", seed 1: won at frame "
                << frame << " after " << out.lines.size() << " changes (made by make_drive " << args[0] << ' '
                << args[1] << ' ' << args[2] << ")\n";
      for (const std::string& line : out.lines) {
        std::cout << line << '\n';
      }
      return 0;
    }
    if (shown(process->world(), "hud/game_fail")) {
      return refuse("the level failed at frame " + std::to_string(frame));
    }
  }
  return refuse("no result after " + std::to_string(most_frames) + " frames");
}
