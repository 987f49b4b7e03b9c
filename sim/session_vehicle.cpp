// [SECTION] vehicle: the player's vehicle as a script sees and drives it, and
// calling any listed operation as a bound button would.

#include "platform/physics.hpp"
#include "platform/vehicle.hpp"
#include "sim/command_error.hpp"
#include "sim/player_vehicle.hpp"
#include "sim/session.hpp"
#include "sim/values.hpp"
#include "sim/views.hpp"

#include <cmath>
#include <string>

namespace tav::sim {

namespace {

/// The longest `drive`, in scaled seconds: ten minutes of play.
constexpr double longest_drive = 600.0;

// Both bounds are inclusive. parse_float yields nothing for "nan", "inf" or half-numeric text, so
// the range test only sees finite values; without that, a NaN would slip past both comparisons.
float number(const Word& word, std::string_view what, float lo, float hi) {
  const auto value = parse_float(word.text);
  if (!value || *value < lo || *value > hi) {
    throw CommandError("'" + word.text + "' is not a " + std::string(what) + " from " + json(lo).dump() +
                       " to " + json(hi).dump());
  }
  return *value;
}

// A missing button matters only when it would be pressed: an amount of 0 is skipped for an absent
// button but still sent to one that exists. So a scene without, say, a brake button can be driven
// as long as no brake is asked for.
void hold(const Ref<HoldButton>& button, float amount, std::string_view name) {
  HoldButton* b = button.get();
  if (b == nullptr && amount > 0.0F) {
    throw CommandError("the driving controls have no " + std::string(name) + " button");
  }
  if (b != nullptr) {
    b->hold(amount);
  }
}

} // namespace

// Shared by the `vehicle` command, the answer of `drive` and the `vehicle` query in evaluate(), so
// the keys here are also the field paths scripts use; renaming one breaks their expectations.
json Session::vehicle_view() {
  const VehicleController& vehicle = player_vehicle(process_.world());
  const Object& object = vehicle.object();
  // Local +Z is the vehicle's forward axis; cmd_collide builds its impact on the same convention.
  const Vec3 ahead = object.world_rotation() * Vec3(0.0F, 0.0F, 1.0F);
  float heading = heading_of(ahead) * 180.0F / pi;
  // Moves the western half of the compass into positive degrees: -90 becomes 270, while 90 stays
  // as it is.
  if (heading < 0.0F) {
    heading += 360.0F;
  }
  // The body is optional; a vehicle without one reports `kinematic` as false, and cmd_drive does
  // not treat it as held either.
  const RigidBody* body = object.get<RigidBody>();
  return {{"path", object.path()},
          {"position", vec_json(object.world_position())},
          {"heading", float_json(heading)},
          {"speed_kmh", float_json(vehicle.speed_kmh)},
          {"top_speed_kmh", float_json(vehicle.top_speed_kmh)},
          {"inputs",
           {{"throttle", float_json(vehicle.throttle)},
            {"brake", float_json(vehicle.brake)},
            {"steer", float_json(vehicle.steer)}}},
          {"can_control", vehicle.can_control},
          {"ai_driven", vehicle.ai_driven},
          {"kinematic", body != nullptr && body->is_kinematic()},
          {"dents", vehicle.dents}};
}

json Session::cmd_vehicle(Words args) {
  need_words(args, 0, 0, "vehicle");
  return {{"vehicle", vehicle_view()}};
}

// Every word is parsed and checked before a button is touched. The buttons are then held while
// game time runs, the inputs are sampled, the controls are released, and only then is success or a
// shortfall reported.
json Session::cmd_drive(Words args) {
  constexpr std::string_view usage = "drive [throttle T] [brake B] [steer S] for <seconds>";
  float throttle = 0.0F;
  float brake = 0.0F;
  float steer = 0.0F;
  std::size_t i = 0;
  // Takes name and value pairs in any order until "for"; a repeated name overwrites the earlier
  // value. For "throttle 1 for 5", i goes from 0 to 2 and stops there.
  for (; i + 1 < args.size() && args[i].text != "for"; i += 2) {
    const std::string& name = args[i].text;
    if (name == "throttle") {
      throttle = number(args[i + 1], "throttle", 0.0F, 1.0F);
    } else if (name == "brake") {
      brake = number(args[i + 1], "brake", 0.0F, 1.0F);
    } else if (name == "steer") {
      steer = number(args[i + 1], "steer", -1.0F, 1.0F);
    } else {
      throw CommandError("usage: " + std::string(usage));
    }
  }
  // Exactly "for" and one more word must remain. The size test comes first so that args[i] is in
  // range, even with no words at all. "drive for 5" passes with all inputs at 0.
  if (i + 2 != args.size() || args[i].text != "for") {
    throw CommandError("usage: " + std::string(usage));
  }
  const auto seconds = parse_number(args[i + 1].text);
  if (!seconds || *seconds < 0.0 || *seconds > longest_drive) {
    throw CommandError("'" + args[i + 1].text + "' is not a number of seconds from 0 to " +
                       json(longest_drive).dump());
  }
  const VehicleController& vehicle = player_vehicle(process_.world());
  // With all inputs at 0 nothing is asked of the vehicle, so these checks are skipped and time can
  // pass even while it is held.
  if (throttle != 0.0F || brake != 0.0F || steer != 0.0F) {
    // The player's buttons move nothing then; a script is told so instead of an "ok" for a taxi that stood.
    const RigidBody* body = vehicle.object().get<RigidBody>();
    if (body != nullptr && body->is_kinematic()) {
      throw CommandError(
          vehicle.object().path() +
          " is held (kinematic: a passenger walks to or from it, or a popup holds it); nothing "
          "can drive it now");
    }
    if (!vehicle.can_control) {
      throw CommandError(vehicle.object().path() + " cannot be controlled now");
    }
  }
  DrivingControls& controls = driving_controls(process_.world());
  // Time run below can load a scene and destroy the controls, so the release goes through this
  // Ref; `controls` must not be used after the run.
  const Ref<DrivingControls> kept = controls.object().ref_to(controls);
  hold(controls.gas, throttle, "gas");
  hold(controls.brake, brake, "brake");
  // One signed steer value feeds two buttons: -0.4 holds right at 0 and left at 0.4.
  hold(controls.right, std::max(steer, 0.0F), "right");
  hold(controls.left, std::max(-steer, 0.0F), "left");

  const Clock& clock = process_.clock();
  // Bounds the run in frames, because scaled time may crawl or stand still and the requested
  // seconds might never be reached.
  const std::uint64_t cap = limits_.default_wait_frames;
  const GameTimeRun run = run_game_time(*seconds, cap);
  // What the vehicle got on the last frame the buttons were held: once they
  // are let go its inputs read 0.
  json got = nullptr;
  try {
    // Looked up again instead of reusing `vehicle`, which may dangle after a scene load. If the
    // lookup throws, `got` stays null.
    const VehicleController& driven = player_vehicle(process_.world());
    got = {{"throttle", float_json(driven.throttle)},
           {"brake", float_json(driven.brake)},
           {"steer", float_json(driven.steer)}};
  } catch (const CommandError&) {
    // The vehicle went with a scene load; the error below or the answer says so.
  }
  // The controls may have gone with a scene load; then there is nothing to let go.
  if (DrivingControls* still = kept.get()) {
    still->release_all();
  }
  // Tested after the release, so a run that falls short does not leave the buttons held.
  if (!run.reached) {
    throw CommandError("game time went only " + json(run.passed).dump() + " of " + args[i + 1].text +
                       " s in " + std::to_string(cap) + " frames (time scale " +
                       float_json(clock.time_scale()).dump() + "); the controls were let go");
  }
  json answer = {{"frames", run.frames}, {"frame", clock.frame()}, {"inputs", got}};
  answer["vehicle"] = vehicle_view();
  return answer;
}

// Hands a made-up Collision straight to the vehicle's handler, with no physics step and no other
// object. The normal is given in the vehicle's own axes; the default (0, 0, -1) points back at it,
// as in a head-on hit.
json Session::cmd_collide(Words args) {
  constexpr std::string_view usage = "collide <speed> [normal <x> <y> <z>]";
  if (args.size() != 1 && args.size() != 5) {
    throw CommandError("usage: " + std::string(usage));
  }
  const float speed = number(args[0], "speed in m/s", 0.0F, 1000.0F);
  Vec3 normal(0.0F, 0.0F, -1.0F);
  if (args.size() == 5) {
    if (args[1].text != "normal") {
      throw CommandError("usage: " + std::string(usage));
    }
    normal = {number(args[2], "normal x", -1e6F, 1e6F), number(args[3], "normal y", -1e6F, 1e6F),
              number(args[4], "normal z", -1e6F, 1e6F)};
    // Normalizing a vector of almost no length would divide by nearly zero. Otherwise only
    // direction counts: 0 0 -5 becomes 0 0 -1.
    if (glm::length(normal) < 1e-6F) {
      throw CommandError("a contact normal cannot be 0 0 0");
    }
    normal = glm::normalize(normal);
  }
  VehicleController& vehicle = player_vehicle(process_.world());
  Object& object = vehicle.object();
  const Quat rotation = object.world_rotation();
  Collision hit;
  // Velocity, contact point and normal are all turned into world space. For a vehicle facing world
  // +X at speed 10, the velocity is (10, 0, 0), the contact lies one unit along +X from its
  // position, and the default normal becomes (-1, 0, 0).
  hit.relative_velocity = rotation * Vec3(0.0F, 0.0F, speed);
  hit.contacts.push_back(
      ContactPoint{object.world_position() + rotation * Vec3(0.0F, 0.0F, 1.0F), rotation * normal});
  // Copied before the handler runs, since `dented` compares the count after the hit with this one.
  const std::int32_t dents = vehicle.dents;
  vehicle.on_collision(hit);
  const auto& report = process_.globals().get<VehicleDamageRecord>();
  return {{"collided", object.path()},
          {"is_damage", report.is_damage},
          {"damage_rate", float_json(report.damage_rate)},
          {"dented", vehicle.dents > dents},
          {"dents", vehicle.dents}};
}

json Session::cmd_call(Words args) {
  need_words(args, 3, 4, "call <path> <component> <operation> [argument]");
  Object& object = find_object(process_.world(), args[0].text);
  Component* target = nullptr;
  for (const auto& component : object.components()) {
    // The first component with exactly this type name wins; a second one of the same type cannot
    // be reached.
    if (component->type_name() == args[1].text) {
      target = component.get();
      break;
    }
  }
  if (target == nullptr) {
    std::string types;
    for (const auto& component : object.components()) {
      add_to_list(types, component->type_name());
    }
    throw CommandError("'" + args[0].text + "' has no component " + args[1].text +
                       " (it has: " + (types.empty() ? "none" : types) + ")");
  }
  const std::string& operation = args[2].text;
  const auto names = target->operation_names();
  // Checking the name first lets a false from call() below be reported as an argument problem
  // rather than an unknown operation.
  if (std::find(names.begin(), names.end(), operation) == names.end()) {
    std::string listed;
    for (const std::string_view name : names) {
      add_to_list(listed, name);
    }
    throw CommandError(args[1].text + " has no operation '" + operation +
                       "' (operations: " + (listed.empty() ? "none" : listed) + ")");
  }
  json answer = {{"called", args[0].text}, {"component", args[1].text}, {"operation", operation}};
  if (args.size() == 3) {
    if (!target->call(operation)) {
      throw CommandError(operation + " needs an argument");
    }
    return answer;
  }
  // A number goes to an operation that takes one; anything else (or a quoted word) as text.
  const Word& word = args[3];
  // An unquoted 12 is tried as an integer and falls through to text if the operation refuses it; a
  // quoted "12" or 3.5 goes straight to text. `argument` in the answer shows which form was
  // accepted, 12 or "12".
  const auto whole = parse_int32(word.text);
  if (whole && !word.quoted && target->call(operation, *whole)) {
    answer["argument"] = *whole;
    return answer;
  }
  if (!target->call(operation, word.text)) {
    throw CommandError(operation + " does not take the argument '" + word.text + "'");
  }
  answer["argument"] = word.text;
  return answer;
}

} // namespace tav::sim
