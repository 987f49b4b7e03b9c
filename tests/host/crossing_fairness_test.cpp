// Fair crossings, as a new player meets them: a driver that works only the
// keys (full throttle, full lock or straight, the brake; at most ten changes
// a second) and never yields drives a free ride in the densest traffic on
// 20 seeds. Every dent is
// told apart by who moved into whom, and whether the taxi was already in the
// crossing when the car came in. The traffic gives way to a taxi that is in
// its crossing and brakes for one ahead of it, so no car drives into a taxi
// that was there first; what dents remain come from the taxi's own moves.

#include "game/state/setting_values.hpp"
#include "game/state/settings_keys.hpp"
#include "host/level_start.hpp"
#include "host/startup.hpp"
#include "platform/input.hpp"
#include "platform/object.hpp"
#include "platform/physics.hpp"
#include "platform/traffic.hpp"
#include "platform/vehicle.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tav::host {
namespace {

constexpr int seeds = 20;
constexpr double drive_seconds = 120.0;
constexpr int frames_per_change = 6; ///< 1/60 s frames: ten key changes a second at most
constexpr float seen_braking = 4.0F; ///< m/s² a player brakes with for a car ahead
constexpr float keep_behind = 3.0F;  ///< m

/// The keys the driver holds: each -1, 0 or 1.
struct Keys {
  float vertical = 0.0F;
  float horizontal = 0.0F;
  float brake = 0.0F;
};

/// Follows a route to a lane far away with the traffic's autopilot, blind to
/// the crossings' turns, and turns what it asks into held keys; like a
/// player it brakes for a car it sees stand or slow ahead in its lane.
class KeyDriver {
public:
  KeyDriver(const RoadNetwork& roads, std::uint64_t seed) : roads_(roads), pick_(seed) {}

  Keys next(VehicleController& taxi, const TrafficSpawner& traffic) {
    if (!pilot_ || state_ != AutopilotState::driving) {
      plan(taxi);
    }
    if (!pilot_) {
      return {};
    }
    state_ = pilot_->drive(taxi, nullptr);
    Keys keys;
    // A player holds the gas or the brake, and a steering key while the way curves.
    keys.vertical = taxi.throttle > 0.2F ? 1.0F : 0.0F;
    keys.brake = taxi.brake > 0.3F ? 1.0F : 0.0F;
    keys.horizontal = std::abs(taxi.steer) < 0.3F ? 0.0F : std::copysign(1.0F, taxi.steer);
    const Object& object = taxi.object();
    const Vec3 forward = flat_unit(object.world_rotation() * Vec3(0.0F, 0.0F, 1.0F));
    const float speed = taxi.speed_kmh / kmh_per_ms;
    const float gap = traffic.gap_ahead(flat(object.world_position()), forward, player_half_length);
    if (gap < speed * speed / (2.0F * seen_braking) + keep_behind) {
      keys.vertical = 0.0F;
      keys.brake = speed > 1.0F ? 1.0F : 0.0F;
    }
    return keys;
  }

private:
  void plan(const VehicleController& taxi) {
    const Object& object = taxi.object();
    const Vec3 forward = flat_unit(object.world_rotation() * Vec3(0.0F, 0.0F, 1.0F));
    for (int attempt = 0; attempt < 8; ++attempt) {
      pick_ = pick_ * 6364136223846793005ULL + 1442695040888963407ULL;
      const auto link = static_cast<std::int32_t>((pick_ >> 33) % roads_.links.size());
      const LaneLink& lane = roads_.links[static_cast<std::size_t>(link)];
      if (lane.crossing >= 0) {
        continue;
      }
      const Route route =
          roads_.route(object.world_position(), forward, roads_.point(link, 0.5F * lane.length),
                       roads_.direction(link, 0.5F * lane.length));
      if (route.found()) {
        pilot_ = std::make_unique<Autopilot>(roads_, route, 30.0F);
        state_ = AutopilotState::driving;
        return;
      }
    }
    pilot_.reset();
  }

  const RoadNetwork& roads_;
  std::uint64_t pick_;
  std::unique_ptr<Autopilot> pilot_;
  AutopilotState state_ = AutopilotState::lost;
};

struct Tally {
  int dents = 0;
  int in_crossings = 0;
  int taxi_into_car = 0;
  int car_into_taxi = 0;
  int car_into_taxi_there_first = 0; ///< the taxi was in the crossing before the car came in
};

/// The crossing whose square holds `at`, or -1.
std::int32_t crossing_at(const RoadNetwork& roads, Vec3 at) {
  for (std::size_t c = 0; c < roads.crossings.size(); ++c) {
    const Vec3 d = at - roads.crossings[c];
    if (std::abs(d.x) < roads.crossing_half && std::abs(d.z) < roads.crossing_half) {
      return static_cast<std::int32_t>(c);
    }
  }
  return -1;
}

Tally drive_free_ride(std::uint64_t seed) {
  HostOptions options;
  options.seed = seed;
  options.memory_store = true;
  auto process = start_game(options);
  EXPECT_TRUE(start_level(*process, LevelChoice{}));
  // The densest traffic the menu offers (after the first run's settings):
  // the most crossings with cars in them.
  game::write(process->store(), game::keys::t_intensity, 1.0F);
  process->frame();
  process->frame();
  World& world = process->world();
  const auto* roads = world.find_first<RoadNetwork>();
  const auto* traffic = world.find_first<TrafficSpawner>();
  VehicleController* taxi = nullptr;
  for (VehicleController* vehicle : world.find_all<VehicleController>()) {
    if (vehicle->player_controlled) {
      taxi = vehicle;
    }
  }
  Tally tally;
  if (roads == nullptr || traffic == nullptr || taxi == nullptr) {
    ADD_FAILURE() << "the free ride has no roads, traffic or taxi";
    return tally;
  }
  KeyDriver driver(*roads, seed);
  Keys keys;
  // Where each body was and how it moved on the frame before a dent, and
  // since when the taxi and each car have been in their crossing.
  Vec3 taxi_velocity{0.0F};
  std::vector<Vec3> car_at(traffic->cars.size());
  std::vector<Vec3> car_velocity(traffic->cars.size());
  std::vector<int> car_in_since(traffic->cars.size(), -1);
  int taxi_in_since = -1;
  std::int32_t taxi_crossing = -1;
  std::int32_t dents = taxi->dents;
  const auto frames = static_cast<int>(drive_seconds * 60.0);
  for (int frame = 0; frame < frames; ++frame) {
    if (frame % frames_per_change == 0) {
      keys = driver.next(*taxi, *traffic);
    }
    Input& input = process->input();
    input.set_axis(std::string(axis_names::vertical), keys.vertical);
    input.set_axis(std::string(axis_names::horizontal), keys.horizontal);
    input.set_axis(std::string(axis_names::brake), keys.brake);
    process->frame();

    const Vec3 at = flat(taxi->object().world_position());
    if (taxi->dents > dents) {
      dents = taxi->dents;
      ++tally.dents;
      // The nearest car is the one it met; who closed in on whom says who moved.
      std::size_t nearest = car_at.size();
      float best = 8.0F;
      for (std::size_t i = 0; i < car_at.size(); ++i) {
        if (const float d = glm::length(car_at[i] - at); traffic->cars[i].body.get() != nullptr && d < best) {
          best = d;
          nearest = i;
        }
      }
      if (nearest < car_at.size()) {
        const Vec3 towards = flat_unit(car_at[nearest] - at);
        const float taxi_closing = glm::dot(taxi_velocity, towards);
        const float car_closing = -glm::dot(car_velocity[nearest], towards);
        const bool in_crossing = taxi_crossing >= 0;
        tally.in_crossings += in_crossing ? 1 : 0;
        if (taxi_closing >= car_closing) {
          ++tally.taxi_into_car;
        } else {
          ++tally.car_into_taxi;
          if (in_crossing && taxi_in_since >= 0 &&
              (car_in_since[nearest] < 0 || taxi_in_since < car_in_since[nearest])) {
            ++tally.car_into_taxi_there_first;
          }
        }
      }
    }
    const std::int32_t now_in = crossing_at(*roads, at);
    if (now_in != taxi_crossing) {
      taxi_crossing = now_in;
      taxi_in_since = now_in >= 0 ? frame : -1;
    }
    if (const auto* body = taxi->object().get<RigidBody>()) {
      taxi_velocity = flat(body->velocity());
    }
    for (std::size_t i = 0; i < car_at.size() && i < traffic->cars.size(); ++i) {
      const TrafficCar& car = traffic->cars[i];
      if (const RigidBody* body = car.body.get()) {
        car_at[i] = flat(body->object().world_position());
        car_velocity[i] = flat(body->velocity());
        const bool inside = crossing_at(*roads, car_at[i]) >= 0;
        car_in_since[i] = inside ? (car_in_since[i] < 0 ? frame : car_in_since[i]) : -1;
      }
    }
  }
  return tally;
}

// The two rules on their own, each with the taxi set down where it counts.
// A car already on its way through a crossing stops for a taxi standing on
// that way further on, also where the way turns and only the taxi's body
// (not its centre) is in the car's lane. A car whose turn came but that is
// still short of the line waits there when the taxi is in the crossing.
TEST(FairCrossings, ACarGivesWayToATaxiInItsCrossing) {
  enum class Where : std::uint8_t { on_its_way, in_the_crossing };
  struct Case {
    const char* name;
    Where where;
    bool turning; ///< the car's way through turns
    float ahead;  ///< m along its way from the car where the taxi stands
    float across; ///< m the taxi's centre stands off the way, to its right
    float facing; ///< radians the taxi is turned from the way's direction
  };
  const Case cases[] = {
      {"straight on, in its lane", Where::on_its_way, false, 9.0F, 0.0F, 0.0F},
      {"straight on, across the lane, centre off it", Where::on_its_way, false, 9.0F, 2.0F, 1.5708F},
      {"in a turn", Where::on_its_way, true, 7.0F, 0.0F, 0.6F},
      {"in a turn, across, centre off it", Where::on_its_way, true, 7.0F, 1.9F, 1.5708F},
      {"its turn came, the taxi came in first", Where::in_the_crossing, false, 0.0F, 0.0F, 0.0F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostOptions options;
    options.memory_store = true;
    auto process = start_game(options);
    ASSERT_TRUE(start_level(*process, LevelChoice{}));
    game::write(process->store(), game::keys::t_intensity, 1.0F);
    process->frame();
    World& world = process->world();
    const auto* roads = world.find_first<RoadNetwork>();
    auto* traffic = world.find_first<TrafficSpawner>();
    VehicleController* taxi = nullptr;
    for (VehicleController* vehicle : world.find_all<VehicleController>()) {
      taxi = vehicle->player_controlled ? vehicle : taxi;
    }
    ASSERT_TRUE(roads != nullptr && traffic != nullptr && taxi != nullptr);
    // Frames on until a car is where the case wants it.
    std::size_t index = 0;
    bool found = false;
    for (int frame = 0; frame < 3000 && !found; ++frame) {
      process->frame();
      for (index = 0; index < traffic->cars.size() && !found; ++index) {
        const TrafficCar& car = traffic->cars[index];
        const LaneLink& on = roads->links[static_cast<std::size_t>(car.link)];
        const LaneLink* way =
            car.through >= 0 ? &roads->links[static_cast<std::size_t>(car.through)] : nullptr;
        found = car.body.get() != nullptr &&
                (c.where == Where::on_its_way
                     ? on.crossing >= 0 && on.turn == c.turning && car.s < 1.0F && car.speed > 1.0F
                     : car.holds_crossing && on.ends_at >= 0 && way != nullptr && !way->turn &&
                           on.length - car.s - car.half_length > 4.0F);
      }
    }
    ASSERT_TRUE(found);
    --index;
    const TrafficCar& car = traffic->cars[index];
    const std::int32_t start_link = car.link;
    // Where the taxi stands: on the car's way ahead, or in the crossing's
    // middle beside the car's straight way.
    std::int32_t link = car.link;
    float s = car.s + c.ahead;
    if (c.where == Where::in_the_crossing) {
      link = car.through;
      s = 0.5F * roads->links[static_cast<std::size_t>(link)].length;
    }
    while (s > roads->links[static_cast<std::size_t>(link)].length) {
      const LaneLink& on = roads->links[static_cast<std::size_t>(link)];
      s -= on.length;
      link = roads->next[static_cast<std::size_t>(on.first_next)];
    }
    const Vec3 direction = roads->direction(link, s);
    const Vec3 right(direction.z, 0.0F, -direction.x);
    const float across = c.where == Where::in_the_crossing ? -3.2F : c.across;
    const Vec3 at = roads->point(link, s) + right * across;
    Object& body = taxi->object();
    body.set_world_position({at.x, body.world_position().y, at.z});
    body.set_world_rotation(heading_rotation(heading_of(direction) + c.facing));
    if (auto* held = body.get<RigidBody>()) {
      held->set_velocity(Vec3(0.0F));
      held->set_angular_velocity(0.0F);
    }
    const std::int32_t dents = taxi->dents;
    for (int frame = 0; frame < 5 * 60; ++frame) {
      taxi->set_inputs(0.0F, 0.0F, 0.0F);
      process->frame();
    }
    const TrafficCar& after = traffic->cars[index];
    EXPECT_EQ(taxi->dents, dents);
    EXPECT_EQ(after.speed, 0.0F) << "it waits while the taxi stands there";
    if (c.where == Where::in_the_crossing) {
      EXPECT_EQ(after.link, start_link) << "it stayed short of the line";
      EXPECT_FALSE(after.holds_crossing) << "it gave its turn back";
    }
  }
}

TEST(FairCrossings, NoCarDrivesIntoATaxiThatWasInTheCrossingFirst) {
  Tally all;
  for (std::uint64_t seed = 1; seed <= seeds; ++seed) {
    const Tally one = drive_free_ride(seed);
    all.dents += one.dents;
    all.in_crossings += one.in_crossings;
    all.taxi_into_car += one.taxi_into_car;
    all.car_into_taxi += one.car_into_taxi;
    all.car_into_taxi_there_first += one.car_into_taxi_there_first;
  }
  // The figures, for the record of how fair the traffic is.
  std::printf("key drives on %d seeds, %.0f s each: %d dents, %d in crossings; the taxi moved into a car %d "
              "times, a car into the taxi %d times (%d of them with the taxi in the crossing first)\n",
              seeds, drive_seconds, all.dents, all.in_crossings, all.taxi_into_car, all.car_into_taxi,
              all.car_into_taxi_there_first);
  EXPECT_EQ(all.car_into_taxi_there_first, 0);
}

} // namespace
} // namespace tav::host
