// The town with its traffic: cars that keep to their lanes and keep moving,
// a real crash into one through the damage hook, the taxi entering and
// leaving a stop's volume, and a drive through traffic that replays exactly.

#include "level_fixture.hpp"

#include "platform/physics.hpp"
#include "platform/traffic.hpp"
#include "platform/vehicle.hpp"

#include <cmath>
#include <vector>

namespace tav::game::testing {
namespace {

/// Writes down the names of what enters and leaves the volume it sits on.
class VolumeWatch final : public ComponentOf<VolumeWatch> {
public:
  std::vector<std::string> entered;
  std::vector<std::string> left;
  void on_trigger_enter(Object& other) override { entered.push_back(other.name()); }
  void on_trigger_leave(Object& other) override { left.push_back(other.name()); }
  static constexpr auto fields() {
    return std::tuple{field("entered", &VolumeWatch::entered), field("left", &VolumeWatch::left)};
  }
};

bool has(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

class TownTest : public LevelFixture {
protected:
  void start_town(float density = 0.5F) {
    write(store(), keys::t_intensity, density);
    start_level();
    stats().current_gas = 1.0F;
  }
  TrafficSpawner& traffic() { return *object("traffic").get<TrafficSpawner>(); }
  const RoadNetwork& roads() { return *object("roads").get<RoadNetwork>(); }
  VehicleController& taxi() { return *object("vehicle_1(Clone)").get<VehicleController>(); }

  /// The taxi at rest at a place of the lane graph, facing along it.
  void put_taxi(std::int32_t link, float s) {
    Object& o = taxi().object();
    const Vec3 at = roads().point(link, s);
    const Vec3 dir = roads().direction(link, s);
    o.set_world_position({at.x, o.world_position().y, at.z});
    o.set_world_rotation(heading_rotation(heading_of(dir)));
    o.get<RigidBody>()->set_velocity(Vec3(0.0F));
  }
};

TEST_F(TownTest, TrafficKeepsToItsLanesAndKeepsMovingForTenMinutes) {
  start_town(0.5F);
  ASSERT_GT(traffic().cars.size(), 20U);
  // Out of everyone's way, in a corner of the ground beyond the roads.
  taxi().object().set_world_position({-190.0F, 0.5F, -190.0F});
  std::vector<float> driven(traffic().cars.size(), 0.0F);
  constexpr int minutes = 10;
  for (int frame = 1; frame <= minutes * 60 * 60; ++frame) {
    process.frame();
    for (std::size_t i = 0; i < driven.size(); ++i) {
      driven[i] += traffic().cars[i].speed / 60.0F;
    }
    if (frame % 60 != 0) {
      continue;
    }
    const auto& cars = traffic().cars;
    for (std::size_t i = 0; i < cars.size(); ++i) {
      const TrafficCar& car = cars[i];
      const Object& body = car.body.get()->object();
      const Vec3 lane = roads().point(car.link, car.s);
      const Vec3 p = body.world_position();
      ASSERT_LT(std::hypot(p.x - lane.x, p.z - lane.z), 0.05F)
          << "car " << i << " left its lane at frame " << frame;
      const Vec3 ahead = body.world_rotation() * Vec3(0.0F, 0.0F, 1.0F);
      ASSERT_GT(glm::dot(ahead, roads().direction(car.link, car.s)), 0.999F)
          << "car " << i << " turned off its lane";
      if (frame % 600 == 0) {
        for (std::size_t j = i + 1; j < cars.size(); ++j) {
          const Vec3 q = cars[j].body.get()->object().world_position();
          ASSERT_GT(std::hypot(p.x - q.x, p.z - q.z), 2.0F)
              << "cars " << i << " and " << j << " ran into each other";
        }
      }
    }
  }
  // No jam that lasts: every car got round a good part of the town.
  for (std::size_t i = 0; i < driven.size(); ++i) {
    EXPECT_GT(driven[i], 300.0F) << "car " << i << " hardly moved";
  }
}

TEST_F(TownTest, NoTrafficAtAChanceOfNothing) {
  start_town(0.0F);
  EXPECT_TRUE(traffic().cars.empty());
  frames(10);
  EXPECT_EQ(process.world().find("car_saloon(Clone)"), nullptr);
}

TEST_F(TownTest, DrivingIntoACarRaisesTheDamageReport) {
  start_town(0.5F);
  // Every car stands where it is.
  traffic().acceleration = 0.0F;
  for (TrafficCar& car : traffic().cars) {
    car.speed = 0.0F;
  }
  const auto target = std::find_if(traffic().cars.begin(), traffic().cars.end(), [this](const TrafficCar& c) {
    return roads().links[static_cast<std::size_t>(c.link)].crossing < 0 && c.s > 10.0F;
  });
  ASSERT_NE(target, traffic().cars.end());
  // At the start of its lane, with the length of the lane before it to speed up.
  put_taxi(target->link, 0.0F);
  auto& report = record<VehicleDamageRecord>();
  report.damage_rate = 0.0F;
  auto& controls = *process.world().find_first<DrivingControls>();
  controls.gas.get()->hold();
  float speed_before = 0.0F;
  // The dashboard consumes the report within the frame; the dent and the rate stay.
  for (int i = 0; i < 300 && taxi().dents == 0; ++i) {
    speed_before = taxi().speed_kmh / 3.6F;
    process.frame();
  }
  controls.release_all();
  ASSERT_EQ(taxi().dents, 1);
  // Head on into its back: the rate is the closing speed, up to the last step's change.
  EXPECT_GT(report.damage_rate, 0.8F * speed_before);
  EXPECT_LT(report.damage_rate, 1.1F * speed_before);
  EXPECT_GT(report.damage_rate, taxi().min_collision_force);
  // A held body is not pushed off its lane.
  const Vec3 lane = roads().point(target->link, target->s);
  const Vec3 p = target->body.get()->object().world_position();
  EXPECT_LT(std::hypot(p.x - lane.x, p.z - lane.z), 0.05F);
}

TEST_F(TownTest, TheTaxiEntersAndLeavesAStopsVolume) {
  start_town(0.0F);
  Object& detector = object("stops/stop_1/detector");
  auto& watch = detector.add<VolumeWatch>();
  frames(1);
  const LanePlace place =
      roads().nearest_lane(detector.world_position(), detector.world_rotation() * Vec3(0.0F, 0.0F, 1.0F));
  put_taxi(place.link, place.s);
  frames(2);
  EXPECT_TRUE(has(watch.entered, "detect"));
  EXPECT_TRUE(has(watch.entered, "sensor"));
  EXPECT_FALSE(has(watch.left, "detect"));
  // Driven out along the lane.
  put_taxi(place.link, std::max(place.s - 20.0F, 0.0F));
  frames(2);
  EXPECT_TRUE(has(watch.left, "detect"));
}

// A car at a stop line waits while the taxi is in the crossing's box; the
// taxi, in the box's corner and facing the car, waits for the car. Neither
// moves by itself, so the autopilot has to call that stuck (and the ride
// driver then backs off) instead of waiting for ever.
TEST_F(TownTest, ATaxiAndACarWaitingForEachOtherAtACrossingIsStuck) {
  start_town(0.5F);
  auto& cars = traffic().cars;
  ASSERT_FALSE(cars.empty());
  for (std::size_t i = 1; i < cars.size(); ++i) {
    if (RigidBody* body = cars[i].body.get()) {
      process.world().destroy(body->object());
    }
  }
  frames(1);
  const auto lane = std::find_if(roads().links.begin(), roads().links.end(),
                                 [](const LaneLink& l) { return l.ends_at >= 0 && l.length > 20.0F; });
  ASSERT_NE(lane, roads().links.end());
  const auto lane_index = static_cast<std::int32_t>(lane - roads().links.begin());
  TrafficCar& car = cars.front();
  car.link = lane_index;
  car.s = lane->length - car.half_length - 2.0F;
  car.speed = 0.0F;
  car.holds_crossing = false;
  car.through = roads().next[static_cast<std::size_t>(lane->first_next)];
  for (CrossingTurn& turn : traffic().turns) {
    turn = CrossingTurn{};
  }
  if (RigidBody* body = car.body.get()) {
    body->object().set_world_position(roads().point(car.link, car.s));
  }
  // Just past the stop line, towards the box's corner on the car's right.
  const Vec3 dir = roads().direction(lane_index, lane->length);
  const Vec3 right(dir.z, 0.0F, -dir.x);
  const Vec3 at = lane->end + dir * 0.3F + right * 1.4F;
  Object& o = taxi().object();
  o.set_world_position({at.x, o.world_position().y, at.z});
  o.set_world_rotation(heading_rotation(heading_of(-dir)));
  o.get<RigidBody>()->set_velocity(Vec3(0.0F));
  const Object& stop = object("stops/stop_7/detector");
  const Route route = roads().route(o.world_position(), -dir, stop.world_position(),
                                    stop.world_rotation() * Vec3(0.0F, 0.0F, 1.0F));
  ASSERT_TRUE(route.found());
  Autopilot pilot(roads(), route, 30.0F);
  const float car_s = car.s;
  AutopilotState state = AutopilotState::driving;
  int frame = 0;
  for (; frame < 60 * 60 && state == AutopilotState::driving; ++frame) {
    state = pilot.drive(taxi(), &traffic());
    process.frame();
  }
  EXPECT_EQ(state, AutopilotState::lost);
  // It was the mutual wait that ended it: the car never went.
  EXPECT_EQ(car.link, lane_index);
  EXPECT_NEAR(car.s, car_s, 0.5F);
}

// The taxi stands (a kerb holds it: here its pedals are dead) while the
// next crossing, well ahead, is busy with one way after another. That
// crossing holds nothing back, so its traffic is no wait: the autopilot
// calls it stuck within its 30 s instead of standing there for ever.
TEST_F(TownTest, ATaxiHeldShortOfABusyCrossingFarAheadIsStuck) {
  start_town(0.0F);
  const auto lane = std::find_if(roads().links.begin(), roads().links.end(),
                                 [](const LaneLink& l) { return l.ends_at >= 0 && l.length > 25.0F; });
  ASSERT_NE(lane, roads().links.end());
  const auto lane_index = static_cast<std::int32_t>(lane - roads().links.begin());
  put_taxi(lane_index, 1.0F);
  Object& o = taxi().object();
  const Vec3 forward = o.world_rotation() * Vec3(0.0F, 0.0F, 1.0F);
  const Object& stop = object("stops/stop_7/detector");
  const Route route = roads().route(o.world_position(), forward, stop.world_position(),
                                    stop.world_rotation() * Vec3(0.0F, 0.0F, 1.0F));
  ASSERT_TRUE(route.found());
  ASSERT_GT(route.links.size(), 1U);
  ASSERT_EQ(route.links[0], lane_index);
  const LaneLink& through = roads().links[static_cast<std::size_t>(route.links[1])];
  ASSERT_GE(through.crossing, 0);
  taxi().can_control = false;
  taxi().ai_driven = false;
  Autopilot pilot(roads(), route, 30.0F);
  AutopilotState state = AutopilotState::driving;
  int frame = 0;
  for (; frame < 120 * 60 && state == AutopilotState::driving; ++frame) {
    // Another way through every second, never the taxi's.
    CrossingTurn& turn = traffic().turns[static_cast<std::size_t>(through.crossing)];
    turn.inside = 1;
    turn.way = route.links[1] + 1 + (frame / 60) % 2;
    state = pilot.drive(taxi(), &traffic());
    process.frame();
  }
  EXPECT_EQ(state, AutopilotState::lost);
  EXPECT_LT(frame, 40 * 60);
}

TEST_F(TownTest, ARouteFoundIntoUsedStorageIsTheFreshRoute) {
  start_town(0.0F);
  const Vec3 north(0.0F, 0.0F, 1.0F);
  Route reused;
  RouteSearch search;
  // Every stop from every other, each planned over what the last one left.
  const Object& stops = object("stops");
  ASSERT_GT(stops.children().size(), 2U);
  for (const Object* from : stops.children()) {
    for (const Object* to : stops.children()) {
      SCOPED_TRACE(from->name() + " to " + to->name());
      const Object& a = *from->find_child("detector");
      const Object& b = *to->find_child("detector");
      const Vec3 a_heading = a.world_rotation() * north;
      const Vec3 b_heading = b.world_rotation() * north;
      const Route fresh = roads().route(a.world_position(), a_heading, b.world_position(), b_heading);
      roads().route_into(reused, search, a.world_position(), a_heading, b.world_position(), b_heading);
      EXPECT_EQ(reused.links, fresh.links);
      EXPECT_EQ(reused.start_s, fresh.start_s);
      EXPECT_EQ(reused.end_s, fresh.end_s);
      EXPECT_EQ(reused.length, fresh.length);
    }
  }
}

TEST_F(TownTest, AnAutopilotPlannedAgainInPlaceDrivesAsANewOne) {
  start_town(0.5F);
  const Vec3 north(0.0F, 0.0F, 1.0F);
  const auto heading_of_object = [&](const Object& o) { return o.world_rotation() * north; };
  Route route;
  RouteSearch search;
  // Half a minute towards one stop at another cruise, its cruise control on...
  const Object& first = object("stops/stop_3/detector");
  Object& car = taxi().object();
  roads().route_into(route, search, car.world_position(), heading_of_object(car), first.world_position(),
                     heading_of_object(first));
  ASSERT_TRUE(route.found());
  Autopilot replanned(roads(), route, 45.0F);
  replanned.keep_going(true);
  for (int frame = 0; frame < 30 * 60 && replanned.drive(taxi(), &traffic()) == AutopilotState::driving;
       ++frame) {
    process.frame();
  }
  // ...then both to another stop: the one planned in place over that first
  // route must press what a new one presses, frame by frame, to the end.
  const Object& second = object("stops/stop_7/detector");
  roads().route_into(route, search, car.world_position(), heading_of_object(car), second.world_position(),
                     heading_of_object(second));
  ASSERT_TRUE(route.found());
  replanned.replan(roads(), route, 30.0F);
  Autopilot fresh(roads(), route, 30.0F);
  EXPECT_EQ(replanned.length(), fresh.length());
  AutopilotState state = AutopilotState::driving;
  for (int frame = 0; frame < 4 * 60 * 60 && state == AutopilotState::driving; ++frame) {
    SCOPED_TRACE(frame);
    state = fresh.drive(taxi(), &traffic());
    const Vec3 pressed(taxi().throttle, taxi().brake, taxi().steer);
    ASSERT_EQ(replanned.drive(taxi(), &traffic()), state);
    ASSERT_EQ(Vec3(taxi().throttle, taxi().brake, taxi().steer), pressed);
    process.frame();
  }
  EXPECT_EQ(state, AutopilotState::arrived);
}

std::uint64_t drive_through_traffic(std::uint64_t seed) {
  Process p(std::make_unique<MemoryStore>(), ProcessOptions{seed, 1.0 / 60.0});
  content::install(p);
  first_time_only(p.store());
  if (!p.scenes().load(content::level_scene)) {
    return 0;
  }
  p.frame();
  p.globals().get<game_stats_record>().current_gas = 1.0F;
  auto& taxi = *p.world().find("vehicle_1(Clone)")->get<VehicleController>();
  const auto& roads = *p.world().find("roads")->get<RoadNetwork>();
  const auto* traffic = p.world().find("traffic")->get<TrafficSpawner>();
  const Object& stop = *p.world().find("stops/stop_7/detector");
  Autopilot pilot(roads,
                  roads.route(taxi.object().world_position(), Vec3(0.0F, 0.0F, 1.0F), stop.world_position(),
                              stop.world_rotation() * Vec3(0.0F, 0.0F, 1.0F)),
                  30.0F);
  for (int i = 0; i < 1800 && pilot.drive(taxi, traffic) == AutopilotState::driving; ++i) {
    p.frame();
  }
  return p.state_hash();
}

TEST(TownReplay, ADriveThroughTrafficReplaysExactly) {
  const std::uint64_t first = drive_through_traffic(7);
  EXPECT_EQ(drive_through_traffic(7), first);
  // The traffic does depend on the seed.
  EXPECT_NE(drive_through_traffic(8), first);
}

} // namespace
} // namespace tav::game::testing
