#include "game/level/ride_driver.hpp"

#include "game/common/refs.hpp"
#include "game/common/scene_numbers.hpp"
#include "game/level/game_manager.hpp"
#include "game/level/game_manager_record.hpp"
#include "game/level/setup.hpp"
#include "game/level/warning_manager.hpp"
#include "game/level/warning_manager_record.hpp"
#include "game/menu/level_choice.hpp"
#include "game/passengers/detector.hpp"
#include "game/state/game_stats.hpp"
#include "game/state/settings_keys.hpp"
#include "platform/minimap.hpp"
#include "platform/physics.hpp"
#include "platform/process.hpp"
#include "platform/ui.hpp"
#include "platform/vehicle.hpp"
#include "platform/world.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>

namespace tav::game {

namespace {
constexpr float town_kmh = 30.0F;
/// s at a stop before the driver gives up on it: the longest wait (10 s with
/// one stop awake) and the walk, with some to spare.
constexpr double longest_stop = 16.0;
constexpr std::int32_t most_lost_routes = 3;
constexpr double backing_seconds = 2.0;
/// Steering while backing off, either way.
constexpr float backing_steer = 0.6F;
/// m free behind that backing off asks for, and its m/s.
constexpr float backing_room = 2.5F;
constexpr float backing_speed = 1.5F;
/// m/s of roll either way that holding still answers, and the pedal per m/s.
constexpr float hold_roll = 0.02F;
constexpr float hold_gain = 2.0F;
/// Before a frame a tow, a stall and a warning; after it a boarding, a
/// delivery, a dent and the result: room for them all is taken once.
constexpr std::size_t most_events_a_frame = 8;

bool player_vehicle(const VehicleController& vehicle) { return vehicle.player_controlled; }

Vec3 forward_of(const Object& object) { return object.world_rotation() * Vec3(0.0F, 0.0F, 1.0F); }

/// A stop's status: the text of a countdown stop, else its map marker's.
std::string status_of(const Object& stop) {
  // The text wins when a stop has both. With neither the status is empty, which matches no status
  // pick_stop looks for.
  if (const auto* text = stop.get<Text>()) {
    return text->text;
  }
  const auto* marker = stop.get<MapMarker>();
  return marker == nullptr ? std::string{} : marker->status;
}

// Kinematic is the state hold_player_vehicle sets. A taxi without a body counts as free.
bool held(const VehicleController& vehicle) {
  const auto* body = vehicle.object().get<RigidBody>();
  return body != nullptr && body->kind == BodyKind::kinematic;
}

/// Stands where it is: the brake only while rolling on (below walking pace
/// the brake pedal reverses, and a held brake backs the taxi into whatever
/// is behind), a touch of throttle against a roll back.
void hold_still(VehicleController& taxi) {
  const auto* body = taxi.object().get<RigidBody>();
  const float along = body == nullptr ? 0.0F : glm::dot(body->velocity(), forward_of(taxi.object()));
  if (along > hold_roll) {
    taxi.set_inputs(0.0F, std::clamp(along * hold_gain, 0.0F, 1.0F), 0.0F);
  } else if (along < -hold_roll) {
    taxi.set_inputs(std::clamp(-along * hold_gain, 0.0F, 1.0F), 0.0F, 0.0F);
  } else {
    taxi.set_inputs(0.0F, 0.0F, 0.0F);
  }
}

game_manager* level_manager(Process& process) {
  return process.globals().get<game_manager_record>().Static.get();
}
} // namespace

std::string ride_driver::choose(Process& process, std::string_view mode, std::int32_t number) {
  const std::optional<GameMode> chosen = parse_stored<GameMode>(mode);
  if (!chosen) {
    return "the mode is free, career or challenge, not '" + std::string(mode) + "'";
  }
  if (*chosen != GameMode::free && number < 1) {
    return "a " + std::string(mode) + " level is numbered from 1";
  }
  // Reached only with a valid mode and number, so a refused choice leaves the current ride alone.
  // The reset precedes the load, so a failed load still ends the old ride.
  take_over();
  if (!start_level(process, *chosen, number)) {
    return "the level scene cannot be loaded";
  }
  return {};
}

VehicleController* ride_driver::player_taxi(const World& world) { return taxi_.get(world, player_vehicle); }

bool ride_driver::countdown_stops(const World& world) {
  // A town has its countdown stops or not from the moment it loads; asked
  // again only for a new town.
  const RoadNetwork* roads = roads_.get(world);
  // The road network's id stands for the town. Without roads it is the default id, equal to a
  // fresh countdown_scene_, which is why countdown_known_ is checked as well.
  const ObjectId scene = roads == nullptr ? ObjectId{} : roads->object().id();
  if (!countdown_known_ || scene != countdown_scene_) {
    countdown_ = world.find_first<setup>() != nullptr;
    countdown_scene_ = scene;
    countdown_known_ = true;
  }
  return countdown_;
}

// Clears the ride but not the baseline: with started_ false, the next before_frame calls start,
// which takes new times and counters.
void ride_driver::take_over() {
  phase_ = Phase::choosing;
  stop_ = {};
  skip_ = {};
  pilot_.reset();
  lost_ = 0;
  started_ = false;
  finished_ = false;
  result_.clear();
  boardings_ = 0;
  deliveries_ = 0;
  pending_.clear();
  pending_.reserve(most_events_a_frame);
  // Forces a new search for countdown stops, even if the road network has the same id as before.
  countdown_known_ = false;
}

// Reads the same three figures from whichever record the town's stops keep, so the rest of the
// driver need not tell the two kinds apart. Without a taxi the dents stay 0.
ride_driver::Seen ride_driver::look(Process& process) {
  Seen seen;
  const World& world = process.world();
  if (countdown_stops(world)) {
    const auto& counters = process.globals().get<setup_record>();
    seen.aboard = counters.count;
    seen.drops = counters.drops;
    seen.earned = counters.earn;
  } else {
    const auto& stats = process.globals().get<game_stats_record>();
    seen.aboard = stats.seats_equiped;
    seen.drops = stats.current_drops;
    seen.earned = stats.current_earning;
  }
  if (const VehicleController* taxi = player_taxi(world)) {
    seen.dents = taxi->dents;
  }
  return seen;
}

// Frame and time count from the start of the ride. Callers fill in details through
// pending_.back(), so they must do it before another note.
void ride_driver::note(Process& process, std::string_view kind) {
  RideEvent event;
  event.kind = kind;
  event.frame = process.clock().frame() - start_frame_;
  event.time = process.clock().time() - start_time_;
  pending_.push_back(std::move(event));
}

// Finds the nearest usable stop and plans a route to it. If anything is lacking the phase stays at
// choosing, so the next free frame tries again.
void ride_driver::pick_stop(Process& process) {
  World& world = process.world();
  const VehicleController* taxi = player_taxi(world);
  const Object* root = world.find("stops");
  const auto* roads = roads_.get(world);
  if (taxi == nullptr || root == nullptr || roads == nullptr) {
    return;
  }
  const Seen now = look(process);
  const bool countdown = countdown_stops(world);
  const auto& stats = process.globals().get<game_stats_record>();
  const std::int32_t seats = countdown ? 3 : stats.total_seats;
  // A passenger aboard goes first; a free seat takes the next one.
  const std::array<std::string_view, 2> wanted = now.aboard > 0
                                                     ? std::array<std::string_view, 2>{"dropper", "picker"}
                                                     : std::array<std::string_view, 2>{"picker"};
  // With 3 seats: nobody aboard looks for a "picker" only, 1 or 2 aboard try "dropper" and then
  // "picker", and 3 aboard look for a "dropper" only.
  const std::size_t wanted_count = now.aboard > 0 && now.aboard < seats ? 2 : 1;
  const Vec3 at = taxi->object().world_position();
  for (std::string_view status : std::span(wanted).first(wanted_count)) {
    Object* best = nullptr;
    float nearest = std::numeric_limits<float>::max();
    for (Object* stop : root->children()) {
      // A stop counts only while its detector is switched on. The one in skip_ is passed over even
      // if it is the nearest.
      const Object* detector = stop->find_child("detector");
      if (detector == nullptr || !detector->active_self() || status_of(*stop) != status ||
          stop == skip_.get()) {
        continue;
      }
      const Vec3 d = detector->world_position() - at;
      // Squared distance on the ground, height left out: 3 across and 4 along give 25. The root is
      // not needed to compare.
      const float distance = d.x * d.x + d.z * d.z;
      if (distance < nearest) {
        nearest = distance;
        best = stop;
      }
    }
    // No stop with this status, so the next one in the list gets its turn; a nearer "picker" never
    // beats a "dropper" that can be used.
    if (best == nullptr) {
      continue;
    }
    // The loop accepts only stops that have a detector, so this child exists.
    const Object& volume = *best->find_child("detector");
    roads->route_into(route_, search_, at, forward_of(taxi->object()), volume.world_position(),
                      forward_of(volume));
    // Sets the unreachable stop aside and returns; the next search then looks at the others. Only
    // one stop is remembered, so a second failure replaces the first.
    if (!route_.found()) {
      skip_ = best->ref();
      return;
    }
    stop_ = best->ref();
    // Planned in place: a ride plans a drive to every stop it visits.
    const float cruise = std::min(town_kmh, taxi->top_speed_kmh - 2.0F);
    if (pilot_) {
      pilot_->replan(*roads, route_, cruise);
    } else {
      pilot_ = std::make_unique<Autopilot>(*roads, route_, cruise);
    }
    phase_ = Phase::driving;
    return;
  }
}

// Puts the taxi on the nearest lane, facing along it and at its present height. Without a lane
// nothing moves and no event is noted.
void ride_driver::tow(Process& process, VehicleController& taxi) {
  const auto* roads = roads_.get(process.world());
  Object& object = taxi.object();
  const LanePlace place =
      roads == nullptr ? LanePlace{} : roads->nearest_lane(object.world_position(), forward_of(object));
  if (place.link < 0) {
    return;
  }
  note(process, "towed");
  const Vec3 to = roads->point(place.link, place.s);
  const Vec3 along = roads->direction(place.link, place.s);
  object.set_world_position({to.x, object.world_position().y, to.z});
  object.set_world_rotation(heading_rotation(heading_of(along)));
  if (auto* body = object.get<RigidBody>()) {
    // The old motion would otherwise carry the taxi off its new place.
    body->set_velocity(Vec3(0.0F));
    body->set_angular_velocity(0.0F);
  }
  taxi.set_inputs(0.0F, 0.0F, 0.0F);
}

// The phases are tested one after another, not as alternatives, so a stop chosen now is driven to
// in the same frame, and a route lost now starts the backing at once.
void ride_driver::before_frame(Process& process) {
  World& world = process.world();
  if (!started_) {
    start(process);
  }
  VehicleController* taxi = player_taxi(world);
  if (finished_ || taxi == nullptr) {
    return;
  }
  // Comes before the test for a held taxi, since a popup may be what holds it and has to be
  // answered first.
  answer_warnings(process, *taxi);
  // A held taxi gets no phase step, so waited_ does not grow during the hold.
  if (held(*taxi)) {
    taxi->set_inputs(0.0F, 0.0F, 0.0F);
    return;
  }
  if (phase_ == Phase::choosing) {
    pick_stop(process);
  }
  if (phase_ == Phase::driving) {
    drive_to_stop(process, *taxi);
  }
  if (phase_ == Phase::backing) {
    back_off(process, *taxi);
    return;
  }
  if (phase_ == Phase::waiting) {
    wait_at_stop(process, *taxi);
  }
}

void ride_driver::start(Process& process) {
  started_ = true;
  start_frame_ = process.clock().frame();
  start_time_ = process.clock().time();
  // The baseline for after_frame: passengers, drops and dents from before the ride are not
  // reported as new.
  seen_ = look(process);
  if (auto* controls = controls_.get(process.world())) {
    controls->release_all();
  }
}

// What a player does at once: pay the fine, refuel when the tank runs low.
void ride_driver::answer_warnings(Process& process, const VehicleController& taxi) {
  auto* warnings = warnings_.get(process.world());
  if (warnings == nullptr) {
    return;
  }
  // The fine goes first, and at most one warning is answered per frame. Refuelling also waits
  // until the taxi is free.
  if (is_showing(warnings->fine_pop)) {
    note(process, "fine");
    pending_.back().numbers = {{"cost", process.globals().get<game_stats_record>().fine_cost}};
    warnings->show_fine();
  } else if (process.globals().get<warning_manager_record>().is_out_of_fuel && !held(taxi)) {
    note(process, "refuel");
    pending_.back().numbers = {{"cost", process.globals().get<game_stats_record>().fuel_cost}};
    warnings->show_fuel();
    warnings->get_fuel();
  }
}

void ride_driver::drive_to_stop(Process& process, VehicleController& taxi) {
  const auto* traffic = traffic_.get(process.world());
  // pilot_ is set here, as the driving phase begins only in pick_stop, after the pilot is made or
  // replanned.
  const AutopilotState state = pilot_->drive(taxi, traffic);
  if (state == AutopilotState::arrived) {
    phase_ = Phase::waiting;
    waited_ = 0.0;
    // Kept for wait_at_stop, which takes any change from this status as the stop's answer.
    stop_status_ = stop_.get() == nullptr ? std::string{} : status_of(*stop_.get());
  } else if (state == AutopilotState::lost) {
    // Wedged against a car or a kerb, or off the way: back off, then plan again.
    note(process, "stuck");
    pending_.back().texts = {{"stop", stop_.get() == nullptr ? "" : stop_.get()->name()}};
    phase_ = Phase::backing;
    waited_ = 0.0;
    if (++lost_ >= most_lost_routes) {
      // Pushed off the roads, or wedged for good: a tow to the nearest lane.
      tow(process, taxi);
      skip_ = stop_;
      lost_ = 0;
      // Replaces the backing set above: after the third loss the driver picks another stop instead
      // of reversing.
      phase_ = Phase::choosing;
    }
  }
}

void ride_driver::back_off(Process& process, VehicleController& taxi) {
  // The brake pedal reverses below walking pace; each try turns the other
  // way. Never into a car behind: with one close it stands instead.
  const auto* traffic = traffic_.get(process.world());
  const Object& object = taxi.object();
  const float room_behind = traffic == nullptr ? std::numeric_limits<float>::max()
                                               : traffic->gap_ahead(object.world_position(),
                                                                    -forward_of(object), player_half_length);
  const auto* body = object.get<RigidBody>();
  const float along = body == nullptr ? 0.0F : glm::dot(body->velocity(), forward_of(object));
  const float steer = lost_ % 2 == 0 ? backing_steer : -backing_steer;
  if (room_behind < backing_room) {
    hold_still(taxi);
  } else {
    // At a walk: a car that comes up behind is still stopped for.
    taxi.set_inputs(0.0F, along < -backing_speed ? 0.0F : 1.0F, steer);
  }
  waited_ += process.clock().delta_time();
  if (waited_ > backing_seconds) {
    phase_ = Phase::choosing;
  }
}

void ride_driver::wait_at_stop(Process& process, VehicleController& taxi) {
  hold_still(taxi);
  waited_ += process.clock().delta_time();
  const Object* stop = stop_.get();
  if (stop == nullptr || status_of(*stop) != stop_status_) {
    lost_ = 0;
    skip_ = {};
    phase_ = Phase::choosing;
  } else if (waited_ > longest_stop) {
    // Nothing happens here (the taxi came in while the stop rested, or
    // stands beside its volume): try another stop first.
    skip_ = stop_;
    phase_ = Phase::choosing;
  }
}

// Reports rises in the counters only; a passenger leaving shows up through the drops. Events noted
// before the frame come first in the list, and nothing is reported before start has run.
void ride_driver::after_frame(Process& process, std::vector<RideEvent>& events) {
  if (!started_) {
    return;
  }
  const Seen now = look(process);
  // Where a walk ended: a timed stop's detector, else the stop driven to (a
  // passenger may board at a stop the taxi only drove through).
  const Object* detector = process.globals().get<Detector_record>().my_detector.get();
  const Object* at = detector != nullptr && detector->parent() != nullptr ? detector->parent() : stop_.get();
  const std::string stop = at == nullptr ? std::string{} : at->name();
  const auto& stats = process.globals().get<game_stats_record>();
  if (now.aboard > seen_.aboard) {
    ++boardings_;
    note(process, "boarding");
    pending_.back().texts = {{"stop", stop}};
    pending_.back().numbers = {{"aboard", now.aboard}, {"earnings", stats.current_earning}};
  }
  if (now.drops > seen_.drops) {
    ++deliveries_;
    note(process, "delivery");
    pending_.back().texts = {{"stop", stop}};
    // The fare is the change in earnings since the last frame: from 50 to 65 it is 15.
    pending_.back().numbers = {{"fare", now.earned - seen_.earned},
                               {"drops", now.drops},
                               {"happiness", stats.current_happiness},
                               {"cash", read(process.store(), keys::player_cash)}};
  }
  if (now.dents > seen_.dents) {
    note(process, "damage");
    pending_.back().numbers = {{"rate", process.globals().get<VehicleDamageRecord>().damage_rate},
                               {"happiness", stats.current_happiness},
                               {"earnings", stats.current_earning}};
  }
  // Moves the baseline after all three comparisons, so a rise is told once.
  seen_ = now;
  // The finished_ test keeps the result to a single event, although the panel goes on showing.
  if (const game_manager* manager = level_manager(process); manager != nullptr && !finished_) {
    const bool complete = is_showing(manager->game_com);
    if (complete || is_showing(manager->game_fail)) {
      finished_ = true;
      result_ = complete ? "complete" : "failed";
      note(process, "result");
      pending_.back().texts = {{"result", result_}};
      pending_.back().numbers = {{"earnings", stats.current_earning},
                                 {"cash", read(process.store(), keys::player_cash)}};
      // before_frame stops steering once finished_ is set, so the last pedal and wheel inputs
      // would otherwise stay on.
      if (VehicleController* taxi = player_taxi(process.world())) {
        taxi->set_inputs(0.0F, 0.0F, 0.0F);
      }
    }
  }
  for (RideEvent& event : pending_) {
    events.push_back(std::move(event));
  }
  // Emptied after the events are moved out; the room reserved in take_over stays for the next
  // frame.
  pending_.clear();
}

// Boardings and deliveries belong to this ride, while cash, stars, career level and rank are the
// stored values. The result reads "none" until a panel has been seen.
RideEvent ride_driver::summary(Process& process) const {
  RideEvent totals;
  totals.kind = "summary";
  totals.frame = process.clock().frame() - start_frame_;
  totals.time = process.clock().time() - start_time_;
  const Store& store = process.store();
  const auto& stats = process.globals().get<game_stats_record>();
  totals.texts = {{"result", finished_ ? result_ : "none"}};
  totals.numbers = {{"boardings", boardings_},
                    {"deliveries", deliveries_},
                    {"earnings", stats.current_earning},
                    {"cash", read(store, keys::player_cash)},
                    {"stars", read(store, keys::player_stars)},
                    {"career_level", read(store, keys::career_level)},
                    {"rank", read(store, keys::player_license)},
                    {"ads", static_cast<double>(process.ads().calls().size())}};
  return totals;
}

} // namespace tav::game
