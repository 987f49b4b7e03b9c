/*
 * Detects game events by comparing snapshots of the game's state taken on successive calls to
 * look(). A scene change is reported first; while the level scene stays active the ride figures
 * are compared instead, and after either come the rank and the owned vehicles. Both comparisons
 * end by storing the new snapshot, so a change is told once, and changes that fall between two
 * looks are merged.
 */
#include "sim/autopilot_watch.hpp"

#include "sim/field_views.hpp"
#include "sim/values.hpp"

#include <string_view>

namespace tav::sim {

namespace {

constexpr std::string_view level_scene = "level";
// The level manager's bonus for every boarding; what a delivery adds beyond
// the boardings of the same frame is its fare.
constexpr std::int32_t boarding_bonus = 10;

// A record that does not exist reads as an empty object, so value() calls on the result fall back
// to their defaults.
json record_fields(Process& process, std::string_view name) {
  Record* record = process.globals().find(name);
  return record == nullptr ? json::object() : fields_view(*record);
}

bool shown(World& world, std::string_view path) {
  const Object* object = world.find(path);
  return object != nullptr && object->active_in_hierarchy();
}

} // namespace

// Vehicles and rank already held become the baseline here, so they are not reported as earned.
AutopilotWatch::AutopilotWatch(Process& process, Emit emit) : process_(process), emit_(std::move(emit)) {
  progress_ = progress_now();
}

void AutopilotWatch::report(json event) {
  event["frame"] = process_.clock().frame();
  event["game_time"] = process_.clock().time();
  emit_(event);
}

AutopilotWatch::Ride AutopilotWatch::ride_now() {
  const json stats = record_fields(process_, "game_stats");
  const json dashboard = record_fields(process_, "DashboardInputs");
  Ride ride;
  ride.on_board = stats.value("seats_equiped", 0);
  ride.drops = stats.value("current_drops", 0);
  ride.earning = stats.value("current_earning", 0);
  ride.comfort = dashboard.value("d_l", 1.0F);
  ride.complete = shown(process_.world(), "hud/game_com");
  ride.failed = shown(process_.world(), "hud/game_fail");
  return ride;
}

AutopilotWatch::Progress AutopilotWatch::progress_now() const {
  const Store& store = process_.store();
  Progress progress;
  progress.rank = store.get_int("player_license");
  for (int n = 1; n <= vehicles; ++n) {
    // Vehicle numbers start at 1 and the array at 0: "status 1" fills owned[0].
    progress.owned[static_cast<std::size_t>(n - 1)] =
        store.get_string("status " + std::to_string(n)) == "unlock";
  }
  return progress;
}

void AutopilotWatch::look() {
  const std::string scene(process_.scenes().active_name());
  if (scene != scene_) {
    scene_ = scene;
    in_level_ = scene == level_scene;
    // The level's creation starts its figures afresh: nothing to report in that.
    if (in_level_) {
      ride_ = ride_now();
    }
    report({{"event", "scene"}, {"scene", scene}});
  } else if (in_level_) {
    look_at_ride();
  }
  look_at_progress();
}

void AutopilotWatch::look_at_ride() {
  const Ride now = ride_now();
  const Store& store = process_.store();
  const std::int32_t delivered = now.drops - ride_.drops;
  // A boarding adds one passenger, a delivery takes one off: both may fall in one frame.
  const std::int32_t boarded = (now.on_board - ride_.on_board) + (delivered > 0 ? delivered : 0);
  // With on_board 3 before and after and drops going from 1 to 2, boarded is 0 + 1 = 1. Several
  // boardings in one look give several events with the same on_board and cash; zero or less gives
  // none.
  for (std::int32_t i = 0; i < boarded; ++i) {
    ++tally_.boardings;
    report({{"event", "boarding"}, {"on_board", now.on_board}, {"cash", store.get_int("player_cash")}});
  }
  if (delivered > 0) {
    tally_.deliveries += delivered;
    // Earning up by 35 with one boarding gives a fare of 35 - 10 = 25. Two deliveries in one look
    // share one event with their summed fare, though the tally counts both.
    const std::int32_t fare = now.earning - ride_.earning - (boarded > 0 ? boarded : 0) * boarding_bonus;
    report({{"event", "delivery"},
            {"fare", fare},
            {"drops", now.drops},
            {"earning", now.earning},
            {"cash", store.get_int("player_cash")}});
  }
  if (now.comfort < ride_.comfort) {
    report({{"event", "damage"},
            {"comfort", float_json(now.comfort)},
            {"mood", record_fields(process_, "game_stats").value("current_happiness", 0)}});
  }
  if ((now.complete && !ride_.complete) || (now.failed && !ride_.failed)) {
    const bool won = now.complete;
    ++(won ? tally_.won : tally_.lost);
    json event = {{"event", "result"}, {"won", won}};
    // The choice's own event name must not replace "result". The live figures are written after
    // this loop, so they win over choice keys of the same name.
    for (const auto& [key, value] : choice_.items()) {
      if (key != "event" && key != "frame" && key != "game_time") {
        event[key] = value;
      }
    }
    event["drops"] = now.drops;
    event["earning"] = now.earning;
    event["cash"] = store.get_int("player_cash");
    event["stars"] = store.get_int("player_stars");
    report(event);
  }
  ride_ = now;
}

void AutopilotWatch::look_at_progress() {
  const Progress now = progress_now();
  // Before the first run has written its rows there is no rank yet: what it
  // writes (vehicle 1, rank 1) was given, not earned.
  if (progress_.rank == 0) {
    progress_ = now;
    return;
  }
  const Store& store = process_.store();
  for (std::size_t i = 0; i < now.owned.size(); ++i) {
    if (now.owned[i] && !progress_.owned[i]) {
      ++tally_.purchases;
      report({{"event", "purchase"}, {"vehicle", i + 1}, {"cash", store.get_int("player_cash")}});
    }
  }
  // A jump of several ranks between two looks, say 1 to 3, is one event and one count.
  if (now.rank > progress_.rank) {
    ++tally_.rank_ups;
    report({{"event", "rank_up"}, {"rank", now.rank}});
  }
  progress_ = now;
}

} // namespace tav::sim
