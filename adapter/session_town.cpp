// [SECTION] town: the passenger stops and the traffic as a script sees them,
// and driving the player's vehicle to a stop with the package's autopilot.

#include "adapter/game_commands.hpp"
#include "platform/minimap.hpp"
#include "platform/physics.hpp"
#include "platform/traffic.hpp"
#include "platform/ui.hpp"
#include "platform/vehicle.hpp"
#include "sim/command_error.hpp"
#include "sim/player_vehicle.hpp"
#include "sim/values.hpp"
#include "sim/views.hpp"

#include <cmath>
#include <string>

namespace tav::sim {

namespace {

/// What the autopilot drives at in town, unless the vehicle is slower.
constexpr float town_kmh = 30.0F;
/// The longest `cruise`, in scaled seconds, as `drive`.
constexpr double longest_cruise = 600.0;

// Looks the root up by name on each call and keeps no copy, so the reference is good only until
// the scene changes. Listing and naming stops both pass through here, which is why a scene without
// stops gives this error rather than an empty list or "no stop".
Object& stops_root(World& world) {
  Object* root = world.find("stops");
  if (root == nullptr) {
    throw CommandError("the scene has no stops (load the level first)");
  }
  return *root;
}

// The search starts at the stops root, so an object of the same name elsewhere in the scene does
// not match. On a miss the names of the root's children go into the message, and a root without
// children reads "none".
Object& stop_named(World& world, const std::string& name) {
  Object& root = stops_root(world);
  Object* stop = root.find_child(name);
  if (stop == nullptr) {
    std::string names;
    for (const Object* child : root.children()) {
      add_to_list(names, child->name());
    }
    throw CommandError("no stop '" + name + "' (stops: " + (names.empty() ? "none" : names) + ")");
  }
  return *stop;
}

// Raw pointers to the object that gives position and rotation and to the collider that gives
// centre and size. Use it only between two frames; HeldStop carries a stop across a frame.
struct Volume {
  const Object* object;
  const Collider* collider;
};

// A missing child, a child without a collider and a collider that is no trigger all end in the
// same error, so both pointers of the result are set. Whether the detector is active is not asked
// here.
Volume detector_of(Object& stop) {
  Object* detector = stop.find_child("detector");
  const Collider* volume = detector != nullptr ? detector->get<Collider>() : nullptr;
  if (volume == nullptr || !volume->is_trigger) {
    throw CommandError("stop '" + stop.name() + "' has no detector volume");
  }
  return {detector, volume};
}

// A frame can unload the scene (a restart or a menu asked for on a panel), so
// a command that runs frames keeps only references that read empty then, and
// finds its objects again after every frame.
[[noreturn]] void gone(const std::string& what, std::uint64_t frames) {
  throw CommandError(what + " went away after " + std::to_string(frames) + " frame" +
                     (frames == 1 ? "" : "s") + " (the scene changed)");
}

// What a command may keep of a stop while frames run: a copied name, which still serves the
// messages once the stop is gone, and a reference to the collider that reads null then.
struct HeldStop {
  std::string name;
  Ref<const Collider> detector;

  HeldStop(const Object& stop, const Volume& volume)
      : name(stop.name()), detector(volume.object->ref_to(*volume.collider)) {}
  // Builds a new Volume from the live collider or throws through gone(). The count of frames
  // serves only the message.
  [[nodiscard]] Volume now(std::uint64_t frames) const {
    const Collider* collider = detector.get();
    if (collider == nullptr) {
      gone("stop '" + name + "'", frames);
    }
    // The object is asked of the collider, because the pointer the constructor was given may no
    // longer be valid after a frame.
    return {&collider->object(), collider};
  }
};

// Turns a held reference back into an object or ends the command through gone(). The result is
// good until the next step(), so the driving commands call this again for each frame.
template <class T> T& still_there(const Ref<T>& held, const std::string& what, std::uint64_t frames) {
  T* object = held.get();
  if (object == nullptr) {
    gone(what, frames);
  }
  return *object;
}

// The object's own +z axis turned into world space; lane and route searches take it as the facing.
Vec3 forward_of(const Object& object) { return object.world_rotation() * Vec3(0.0F, 0.0F, 1.0F); }

/// Whether the vehicle's "detect" part (else its centre) is inside the volume, seen from above.
bool inside(const VehicleController& vehicle, const Volume& volume) {
  const Object* detect = vehicle.object().find_child("detect");
  const Vec3 p = (detect != nullptr ? *detect : vehicle.object()).world_position();
  const Object& o = *volume.object;
  // Subtracting the detector's position and undoing its rotation gives the point in the volume's
  // own axes, so a stop at an angle to the world needs no special case. Taking off the collider's
  // centre then lets half the size serve as the limit on both sides.
  const Vec3 local = glm::inverse(o.world_rotation()) * (p - o.world_position()) - volume.collider->center;
  // The edge counts as inside and height is ignored. With a size of 4 by 10 the limits are 2 and
  // 5, so a local point (2, 5) is inside and (2.1, 0) is not.
  return std::abs(local.x) <= 0.5F * volume.collider->size.x &&
         std::abs(local.z) <= 0.5F * volume.collider->size.z;
}

// A network without links is refused like a missing one, so the lane and route searches in the
// commands start with at least one link.
RoadNetwork& road_network(World& world) {
  auto* network = world.find_first<RoadNetwork>();
  if (network == nullptr || network->links.empty()) {
    throw CommandError("the scene has no roads to drive on");
  }
  return *network;
}

// A held vehicle is kinematic: a boarding walk, a countdown stop's walk or a popup keeps it where it is.
void check_not_held(const VehicleController& vehicle) {
  const RigidBody* body = vehicle.object().get<RigidBody>();
  // A vehicle with no body at all is refused in the same way as a kinematic one.
  if (body == nullptr || body->kind != BodyKind::dynamic) {
    throw CommandError(vehicle.object().path() + " is held (kinematic); nothing can drive it now");
  }
}

// The held check comes first, so a vehicle that is held and also out of control is reported as
// held. The driving commands need all three conditions; cmd_place asks only for the first, as
// moving the vehicle needs neither control nor fuel.
void check_can_drive(Process& process, const VehicleController& vehicle) {
  check_not_held(vehicle);
  if (!vehicle.can_control) {
    throw CommandError(vehicle.object().path() + " cannot be controlled now");
  }
  if (!process.vehicle_hooks().pedals_work(process)) {
    throw CommandError("the pedals are dead: the tank is empty (stats set current_gas 1 fills it)");
  }
}

float cruising_speed(const VehicleController& vehicle) {
  // Stays 2 km/h under the vehicle's top speed. A top speed of 25 gives 23, and from 32 upwards
  // the town speed of 30 is the smaller one.
  return std::min(town_kmh, vehicle.top_speed_kmh - 2.0F);
}

} // namespace

json GameCommands::stops_view() {
  json stops = json::array();
  for (Object* stop : stops_root(process_.world()).children()) {
    // The tag alone decides the kind, and the kind decides where the status is read: from the text
    // of a countdown stop, from the map marker of a timed one. If that component is missing the
    // status is an empty string.
    const bool countdown = stop->tag() == "stand";
    const MapMarker* marker = stop->get<MapMarker>();
    const Text* text = stop->get<Text>();
    json entry = {{"name", stop->name()},
                  {"kind", countdown ? "countdown" : "timed"},
                  {"status", countdown ? (text != nullptr ? text->text : "")
                                       : (marker != nullptr ? marker->status : "")},
                  {"position", vec_json(stop->world_position())}};
    // The "marker" key is left out for a stop without a marker, while a marker without an icon
    // gives a null sprite. Scripts can tell the two apart.
    if (marker != nullptr) {
      entry["marker"] = {{"sprite", marker->icon != nullptr ? json(marker->icon->name) : json(nullptr)},
                         {"colour", colour_json(marker->icon_color)},
                         {"shown", marker->shown()}};
    }
    const Object* detector = stop->find_child("detector");
    // False both for a detector that is switched off and for a stop that has none.
    entry["detector_active"] = detector != nullptr && detector->active_self();
    stops.push_back(entry);
  }
  return {{"count", stops.size()}, {"stops", stops}};
}

json GameCommands::cmd_stops(Words args) {
  need_words(args, 0, 0, "stops");
  return stops_view();
}

json GameCommands::traffic_view() {
  const auto* traffic = process_.world().find_first<TrafficSpawner>();
  // Only a missing spawner is an error; a spawner without cars gives an empty list and a count of
  // 0.
  if (traffic == nullptr) {
    throw CommandError("the scene has no traffic");
  }
  json cars = json::array();
  for (const TrafficCar& car : traffic->cars) {
    const RigidBody* body = car.body.get();
    // A car whose body is gone is skipped, so "count" is the number of cars listed and can be
    // lower than the spawner's own number.
    if (body == nullptr) {
      continue;
    }
    cars.push_back({{"position", vec_json(body->object().world_position())},
                    {"speed_kmh", float_json(car.speed * kmh_per_ms)},
                    {"link", car.link}});
  }
  return {{"count", cars.size()}, {"spawn_chance", float_json(traffic->spawn_chance)}, {"cars", cars}};
}

json GameCommands::cmd_traffic(Words args) {
  need_words(args, 0, 0, "traffic");
  return traffic_view();
}

// The lookups and refusals come before the first change, so a refused place leaves vehicle and
// controls as they were. After the move one frame runs, and the answer describes the state after
// that frame.
json GameCommands::cmd_place(Words args) {
  need_words(args, 1, 1, "place <stop>");
  World& world = process_.world();
  VehicleController& vehicle = player_vehicle(world);
  Object& stop = stop_named(world, args[0].text);
  // Moving a taxi a walk holds would start a second boarding on top of the first.
  check_not_held(vehicle);
  const Volume volume = detector_of(stop);
  const RoadNetwork& network = road_network(world);
  // On the lane the volume covers, facing along it, at rest.
  const LanePlace place = network.nearest_lane(volume.object->world_position(), forward_of(*volume.object));
  if (place.link < 0) {
    throw CommandError("stop '" + stop.name() + "' is by no lane");
  }
  Object& object = vehicle.object();
  const Vec3 at = network.point(place.link, place.s);
  const Vec3 dir = network.direction(place.link, place.s);
  // Controls the script still holds down would otherwise act on the vehicle in the frame below.
  driving_controls(world).release_all();
  // Only x and z come from the lane; the vehicle keeps its height.
  object.set_world_position({at.x, object.world_position().y, at.z});
  object.set_world_rotation(heading_rotation(heading_of(dir)));
  if (auto* body = object.get<RigidBody>()) {
    // Without this the speed from before the move would carry the vehicle off its new place.
    body->set_velocity(Vec3(0.0F));
    body->set_angular_velocity(0.0F);
  }
  vehicle.set_inputs(0.0F, 0.0F, 0.0F);
  // Both references are taken before step(), since stop, volume and vehicle may point to nothing
  // once the frame has run.
  const HeldStop held(stop, volume);
  const Ref<VehicleController> kept = object.ref_to(vehicle);
  step();
  const VehicleController& placed = still_there(kept, "the vehicle", 1);
  // Being outside the detector is only reported here, whereas cmd_goto treats it as an error.
  return {{"placed", held.name}, {"inside", inside(placed, held.now(1))}, {"vehicle", vehicle_view()}};
}

// Finds a route, then alternates one autopilot decision with one frame until the pilot arrives,
// gets lost or the frame limit is used up. Route and permission are settled before the controls
// are released, so a refusal changes nothing.
json GameCommands::cmd_goto(Words args) {
  need_words(args, 1, 1, "goto <stop>");
  World& world = process_.world();
  VehicleController& vehicle = player_vehicle(world);
  Object& stop = stop_named(world, args[0].text);
  const Volume volume = detector_of(stop);
  RoadNetwork& network = road_network(world);
  check_can_drive(process_, vehicle);
  Object& object = vehicle.object();
  const Route route = network.route(object.world_position(), forward_of(object),
                                    volume.object->world_position(), forward_of(*volume.object));
  if (!route.found()) {
    throw CommandError("no way along the roads leads from " + object.path() + " to " + stop.name());
  }
  driving_controls(world).release_all();
  const Ref<VehicleController> kept = object.ref_to(vehicle);
  const HeldStop held(stop, volume);
  const Ref<RoadNetwork> roads = network.object().ref_to(network);
  // Traffic is optional: without a spawner the reference stays empty and the pilot is handed a
  // null pointer.
  TrafficSpawner* traffic = world.find_first<TrafficSpawner>();
  const Ref<TrafficSpawner> traffic_ref =
      traffic != nullptr ? traffic->object().ref_to(*traffic) : Ref<TrafficSpawner>{};
  // The pilot holds the roads: it is used only while they are still there.
  Autopilot pilot(network, route, cruising_speed(vehicle));
  const std::uint64_t cap = limits_.default_wait_frames;
  std::uint64_t frames = 0;
  AutopilotState state = AutopilotState::driving;
  // The pilot decides before the frame runs, so a vehicle already at its goal arrives with 0
  // frames. With a limit of 3 the pilot is asked at frames 0, 1 and 2, and the loop ends after the
  // third step.
  while (frames < cap) {
    VehicleController& driven = still_there(kept, "the vehicle", frames);
    (void)still_there(roads, "the roads", frames);
    state = pilot.drive(driven, traffic_ref.get());
    if (state != AutopilotState::driving) {
      break;
    }
    step();
    ++frames;
  }
  // The last step may have changed the scene as well, so vehicle and stop are fetched once more
  // before they are used.
  VehicleController& arrived = still_there(kept, "the vehicle", frames);
  // Comes before the errors below, so that a failed drive does not leave the pilot's last pedal
  // and steering inputs set.
  arrived.set_inputs(0.0F, 0.0F, 0.0F);
  const Volume volume_now = held.now(frames);
  const json where = vehicle_view();
  if (state == AutopilotState::lost) {
    throw CommandError("the autopilot could not follow the road to " + held.name +
                       " (stuck or off its way after " + std::to_string(frames) + " frames, " +
                       json(pilot.remaining()).dump() + " m short)");
  }
  // The state is still "driving" here, which means the loop ended on the frame limit.
  if (state != AutopilotState::arrived) {
    throw CommandError("the vehicle did not reach " + held.name + " within " + std::to_string(cap) +
                       " frames (" + json(pilot.remaining()).dump() + " m short)");
  }
  // The pilot's word is not enough: the vehicle's detecting point must also lie within the stop's
  // volume.
  if (!inside(arrived, volume_now)) {
    throw CommandError("the vehicle stopped outside the detector of " + held.name);
  }
  return {{"reached", held.name},
          {"frames", frames},
          {"frame", process_.clock().frame()},
          {"route_length", float_json(route.length)},
          {"vehicle", where}};
}

// Checks its words before it touches the world, then drives straight on for a span of game time.
// Having no destination, it treats only a lost road as a failure of the pilot; an "arrived" is
// ignored.
json GameCommands::cmd_cruise(Words args) {
  constexpr std::string_view usage = "cruise <kmh> for <seconds>";
  need_words(args, 3, 3, usage);
  if (args[1].text != "for") {
    throw CommandError("usage: " + std::string(usage));
  }
  const auto kmh = parse_number(args[0].text);
  if (!kmh || *kmh < 1.0 || *kmh > 200.0) {
    throw CommandError("'" + args[0].text + "' is not a speed from 1 to 200 km/h");
  }
  const auto seconds = parse_number(args[2].text);
  if (!seconds || *seconds < 0.0 || *seconds > longest_cruise) {
    throw CommandError("'" + args[2].text + "' is not a number of seconds from 0 to " +
                       json(longest_cruise).dump());
  }
  World& world = process_.world();
  VehicleController& vehicle = player_vehicle(world);
  RoadNetwork& network = road_network(world);
  check_can_drive(process_, vehicle);
  Object& object = vehicle.object();
  // The distance at the asked speed plus 100 m to spare, so the route does not end before the time
  // does. For 36 km/h over 60 s that is 10 m/s * 60 s + 100 m = 700 m.
  const auto metres = static_cast<float>(*kmh / kmh_per_ms * *seconds) + 100.0F;
  const Route route = network.straight_on(object.world_position(), forward_of(object), metres);
  if (!route.found()) {
    throw CommandError(object.path() + " is on no road");
  }
  driving_controls(world).release_all();
  const Ref<VehicleController> kept = object.ref_to(vehicle);
  const Ref<RoadNetwork> roads = network.object().ref_to(network);
  TrafficSpawner* traffic = world.find_first<TrafficSpawner>();
  const Ref<TrafficSpawner> traffic_ref =
      traffic != nullptr ? traffic->object().ref_to(*traffic) : Ref<TrafficSpawner>{};
  // The pilot holds the roads: it is used only while they are still there.
  Autopilot pilot(network, route, static_cast<float>(*kmh));
  pilot.keep_going(true);
  const Clock& clock = process_.clock();
  const std::uint64_t cap = limits_.default_wait_frames;
  // The callback captures the locals by reference and fetches vehicle and roads anew on each call,
  // before the pilot uses them.
  const GameTimeRun run = run_game_time(*seconds, cap, [&](std::uint64_t frames) {
    VehicleController& driven = still_there(kept, "the vehicle", frames);
    (void)still_there(roads, "the roads", frames);
    if (pilot.drive(driven, traffic_ref.get()) == AutopilotState::lost) {
      // The throw skips the release after the run, so the inputs are cleared here first.
      driven.set_inputs(0.0F, 0.0F, 0.0F);
      throw CommandError("the autopilot lost the road after " + std::to_string(frames) + " frames");
    }
  });
  // A plain test instead of still_there(): if the vehicle vanished in the last frame there are
  // simply no inputs left to clear.
  if (VehicleController* driven = kept.get()) {
    driven->set_inputs(0.0F, 0.0F, 0.0F);
  }
  // The limit counts frames while the request counts game time, so the frames can run out before
  // the seconds have passed.
  if (!run.reached) {
    throw CommandError("game time went only " + json(run.passed).dump() + " of " + args[2].text + " s in " +
                       std::to_string(cap) + " frames");
  }
  return {{"frames", run.frames}, {"frame", clock.frame()}, {"vehicle", vehicle_view()}};
}

} // namespace tav::sim
