// The passengers: the shared wait of the timed stops, the passenger agent's
// boardings and drop-offs, and the countdown stops' own walks.

#include "ride_scene.hpp"

#include "game/common/vehicle_hold.hpp"
#include "game/level/setup.hpp"
#include "game/level/warning_manager.hpp"
#include "game/passengers/detector.hpp"
#include "game/passengers/pick_drop.hpp"
#include "game/passengers/sense.hpp"
#include "game/passengers/sense_record.hpp"
#include "game/passengers/vehicle_markers.hpp"
#include "platform/animation.hpp"
#include "platform/nav.hpp"

#include <cmath>
#include <vector>

namespace tav::game::testing {
namespace {

// The stops and the taxi are created without a position of their own, so these child positions can
// be compared directly with world positions.
constexpr Vec3 beside_taxi{5.0F, 0.0F, 1.0F};
constexpr Vec3 man_home{-3.0F, 0.0F, 2.0F};
constexpr Vec3 woman_home{-4.0F, 0.0F, 3.0F};
constexpr int frames_per_second = 60;

// Adds up the differences of the axes instead of taking the straight distance. With a bound of
// 0.1, a walker that is off by 0.06 in x and 0.03 in z passes at 0.09; one that is off by 0.06 in
// both fails at 0.12.
bool near(Vec3 a, Vec3 b, float within = 1e-4F) {
  return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z) < within;
}
/// A figure placed at a point has walked one frame from it by the time a test looks.
constexpr float one_step = 0.1F;

/// A figure of a stop: a man with clips, a woman with an animator, both walking on a nav agent.
Object& add_figure(World& world, const char* name, Object& stop, Vec3 home, bool woman) {
  // The kind decides where a walk shows: a woman's in the animator's "walk" flag, a man's in the
  // clip being played. The checks for walking figures have to ask the matching component.
  Object& figure = world.create(name, &stop);
  figure.transform().position = home;
  if (woman) {
    figure.add<Animator>().add_bool("walk");
  } else {
    auto& clips = figure.add<ClipAnimation>();
    clips.add_clip("walk");
    clips.add_clip("idle");
  }
  figure.add<NavAgent>();
  return figure;
}

/// The taxi as the passengers see it: its body, the side the passengers walk
/// to, the part the stop volumes sense, three seats and the cabin they ride in.
void add_passenger_taxi(World& world) {
  // The object names and tags are part of the setup: the tests look parts up by path, and the two
  // kinds of stop are entered with different parts, "detect" for the timed ones and "sensor" for
  // the countdown.
  Object& taxi = world.create("taxi");
  taxi.set_tag("Player");
  taxi.add<RigidBody>();
  world.create("agent_tar", &taxi).transform().position = beside_taxi;
  world.create("detect", &taxi);
  world.create("sensor", &taxi).set_tag("sensor");
  world.create("cabin", &taxi).add<par>();
  for (int i = 0; i < 3; ++i) {
    Object& seat = world.create("seat_" + std::to_string(i), &taxi);
    // The seats stand one unit apart and are scaled to a half, so a test can tell which seat a
    // rider took and that the rider took over the seat's scale.
    seat.transform().position = {static_cast<float>(i), 1.0F, 0.0F};
    seat.transform().scale = {0.5F, 0.5F, 0.5F};
    seat.add<seat_no>();
  }
}

// [SECTION] timed stops and the passenger agent

class TimedStops : public RideScene {
protected:
  TimedStops() {
    build = [](World& world) {
      // The agent comes first, so in each frame it steps before the detectors.
      Object& templates = world.create("templates");
      // With the parent inactive, the two templates do not act in the scene themselves; they only
      // serve as sources for the "(Clone)" riders.
      templates.set_active(false);
      pick_drop configured;
      configured.no_seat = world.create("no_seat").ref();
      configured.male = world.create("male", &templates).ref();
      configured.female = world.create("female", &templates).ref();
      world.create("agent").add<pick_drop>(std::move(configured));
      add_passenger_taxi(world);
      Object& hud = world.create("hud");
      for (int i = 1; i <= 4; ++i) {
        Object& stop = world.create("stop_" + std::to_string(i));
        // Every stop begins as a pick-up. Destinations arise when a passenger boards, or when a
        // test writes "dropper" itself.
        stop.add<MapMarker>().status = "picker";
        Detector sensor;
        sensor.loader = world.create("loader_" + std::to_string(i), &hud).ref();
        sensor.bar = world.create("bar_" + std::to_string(i), &hud).ref();
        world.create("detector", &stop).add<Detector>(std::move(sensor));
        add_figure(world, "people", stop, man_home, false);
        add_figure(world, "WomanA", stop, woman_home, true);
        // The two names differ by one letter: "inti_pos" belongs to the man and "int_pos" to the
        // woman. Both match the figures' starting places, so one constant serves as start and as
        // expected end of a walk.
        world.create("inti_pos", &stop).transform().position = man_home;
        world.create("int_pos", &stop).transform().position = woman_home;
      }
      add_manager(world);
    };
  }
  void SetUp() override {
    // Starting here and not in the constructor lets a derived fixture replace build before the
    // scene is made.
    start();
    // Three matches the seats of the taxi. It is set after start(), and a test that restarts the
    // scene and depends on the seats sets it again.
    stats().total_seats = 3;
    stats().seats_equiped = 0;
  }

  Detector_record& wait() { return record<Detector_record>(); }
  pick_drop& agent() { return *object("agent").get<pick_drop>(); }
  Object& detector(int stop) { return object("stop_" + std::to_string(stop) + "/detector"); }
  Object& figure(int stop, const char* name) { return object("stop_" + std::to_string(stop) + "/" + name); }
  // Calls the detector's handler directly, so entering needs no movement or collision and takes
  // effect before the next frame. leave() does the same for the way out.
  void enter(int stop) { detector(stop).get<Detector>()->on_trigger_enter(object("taxi/detect")); }
  void leave(int stop) { detector(stop).get<Detector>()->on_trigger_leave(object("taxi/detect")); }
  // A held taxi is recognised by its kinematic body. That says nothing about who holds it: a walk,
  // the full-taxi notice and the fuel popup all look alike here.
  bool held() { return object("taxi").get<RigidBody>()->is_kinematic(); }
  bool man_walks(int stop) { return figure(stop, "people").get<ClipAnimation>()->is_playing("walk"); }
  bool woman_walks(int stop) { return figure(stop, "WomanA").get<Animator>()->get_bool("walk"); }
  // Gives an empty string for a free seat, so seat checks can compare names without handling null.
  // A slot beyond the list throws.
  std::string rider(std::size_t slot) {
    const Object* seated = agent().sawari.at(slot).get();
    return seated == nullptr ? "" : seated->name();
  }

  /// Frames until the agent holds the taxi; the count, or -1 after `limit`.
  int frames_until_held(int limit = 20 * frames_per_second) {
    // Steps before it looks, so the smallest result is 1 and a hold that is already there is
    // reported only after one more frame.
    for (int i = 1; i <= limit; ++i) {
      frames(1);
      if (held()) {
        return i;
      }
    }
    return -1;
  }
};

// The active detectors drain one shared wait together. With four of them 10 s shrink to 2.5 s, or
// 150 frames; a single one needs the full 600.
TEST_F(TimedStops, TheWaitIsTenSecondsSharedByTheActiveDetectors) {
  const struct {
    int active;
    double seconds;
  } cases[] = {{4, 2.5}, {1, 10.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.active) + " active");
    start();
    stats().total_seats = 3;
    for (int i = c.active + 1; i <= 4; ++i) {
      // An inactive detector no longer takes its share off the wait, which is what slows the
      // second case down.
      detector(i).set_active(false);
    }
    enter(1);
    EXPECT_TRUE(shown("hud/loader_1"));
    const int expected = static_cast<int>(c.seconds * frames_per_second);
    frames(expected / 2);
    // Half of 150 frames is 75, where the bar should be at 0.5. One frame moves it by about 0.007
    // in this case, so the tolerance covers rounding but not a wrong rate.
    EXPECT_NEAR(object("hud/bar_1").transform().scale.x, 0.5F, 0.02F) << "the bar fills at the wait's rate";
    const int rest = frames_until_held();
    ASSERT_NE(rest, -1);
    // The agent steps before the detectors, so it sees a wait that completed in frame 150 only in
    // frame 151. One frame either way is allowed for rounding.
    EXPECT_NEAR(expected / 2 + rest, expected + 1, 1) << "the agent answers on the frame after completion";
  }
}

TEST_F(TimedStops, LeavingAfterTheWaitCompletedWithdrawsIt) {
  enter(1);
  // Ends on the very frame in which the wait completes. Because the agent has already stepped in
  // that frame, the completion is still unanswered, and this is the only moment at which leaving
  // can withdraw it.
  for (int i = 0; i < 11 * frames_per_second && !wait().is_checked; ++i) {
    frames(1);
  }
  ASSERT_TRUE(wait().is_checked) << "completed, and the agent has not stepped since";
  leave(1);
  EXPECT_FALSE(wait().is_checked);
  EXPECT_EQ(wait().my_detector.get(), nullptr);
  // Longer than a new four-detector wait of 2.5 s, so neither a late answer nor a restarted wait
  // would go unnoticed.
  run(5.0);
  EXPECT_FALSE(held());
  EXPECT_FALSE(man_walks(1));
  EXPECT_FALSE(woman_walks(1));
  EXPECT_EQ(status(1), "picker");
  EXPECT_EQ(stats().seats_equiped, 0);
}

// Both orders are tried because the record keeps just one detector. Leaving stop 1 cancels the
// wait although stop 2 is the one recorded by then.
TEST_F(TimedStops, OverlappingVolumesTheLastEnteredCountsAndLeavingEitherCancels) {
  for (int left : {1, 2}) {
    SCOPED_TRACE("leaving " + std::to_string(left));
    start();
    enter(1);
    run(0.5);
    enter(2);
    EXPECT_EQ(wait().my_detector.get(), &detector(2));
    // One second has passed in all, well short of the 2.5 s that four detectors need, so the leave
    // hits a wait that is still running.
    run(0.5);
    leave(left);
    EXPECT_FALSE(wait().time_start);
    EXPECT_EQ(wait().time_left, Detector_record::full_wait);
    EXPECT_EQ(wait().my_detector.get(), nullptr);
    EXPECT_FALSE(shown("hud/loader_" + std::to_string(left)));
    // Four seconds would be enough for a whole new wait, so -1 shows that it was cancelled and not
    // merely set back.
    EXPECT_EQ(frames_until_held(4 * frames_per_second), -1) << "no wait runs";
  }
}

TEST_F(TimedStops, ABoardingSeatsANewCopyAndSendsTheWalkerHomeHidden) {
  enter(1);
  ASSERT_NE(frames_until_held(), -1);
  // The agent draws the figure at random, so the test finds out who walks and derives its
  // expectations from that.
  const bool woman = woman_walks(1);
  ASSERT_NE(woman, man_walks(1)) << "exactly one figure walks";
  const char* walker = woman ? "WomanA" : "people";
  const char* other = woman ? "people" : "WomanA";
  EXPECT_TRUE(figure(1, walker).get<NavAgent>()->has_destination());
  EXPECT_TRUE(near(figure(1, walker).get<NavAgent>()->destination(), beside_taxi));
  // 2.9 s and then 0.2 s more bracket the three-second walk: the taxi must still be held before
  // its end and be free after it.
  run(2.9);
  EXPECT_TRUE(held()) << "the walk lasts three seconds";
  run(0.2);
  EXPECT_FALSE(held());
  EXPECT_FALSE(figure(1, walker).active_self());
  EXPECT_TRUE(near(figure(1, walker).world_position(), woman ? woman_home : man_home));
  EXPECT_TRUE(figure(1, other).active_self()) << "the other figure stays while the stop rests";
  // A stop that was just used rests: its status changes, its detector goes inactive and its marker
  // disappears, so it cannot be entered again until it is woken.
  EXPECT_EQ(status(1), "dummer");
  EXPECT_FALSE(detector(1).active_self());
  EXPECT_FALSE(marker(1).shown());
  EXPECT_EQ(stats().seats_equiped, 1);

  EXPECT_EQ(rider(0), woman ? "female(Clone)" : "male(Clone)");
  // The rider is a copy of the template and not the figure that walked. The figure stays with its
  // stop, hidden at home, ready for a later passenger.
  const Object& seated = *agent().sawari[0].get();
  EXPECT_NE(&seated, &figure(1, walker));
  // The copy hangs under the cabin and not under the seat, yet takes the seat's position and
  // scale.
  EXPECT_EQ(seated.parent(), &object("taxi/cabin"));
  EXPECT_TRUE(near(seated.world_position(), object("taxi/seat_0").world_position()));
  EXPECT_TRUE(near(seated.transform().scale, {0.5F, 0.5F, 0.5F}));
  EXPECT_EQ(rider(1), "");
}

TEST_F(TimedStops, TheHighestOccupiedSeatLeavesFirstAndTheLowestFreeFillsFirst) {
  // A man boards at stop 1, then a woman at stop 2.
  enter(1);
  // Calls the end of the walk directly, which skips both the wait and the random draw. enter() has
  // to come first because the call boards at the detector on record, and leave() clears that
  // record for the next stop.
  agent().deal_ok_male();
  leave(1);
  enter(2);
  agent().deal_ok_female();
  leave(2);
  ASSERT_EQ(rider(0), "male(Clone)");
  ASSERT_EQ(rider(1), "female(Clone)");
  // Which stop becomes a destination is not fixed, so the test takes 3 if it is one and otherwise
  // 4; the assertion stops the test if neither is.
  const int destination = status(3) == "dropper" ? 3 : 4;
  ASSERT_EQ(status(destination), "dropper");

  enter(destination);
  ASSERT_NE(frames_until_held(), -1);
  // Seats 0 and 1 are taken and the higher one empties first. A woman sits there, so the stop's
  // woman is the figure that steps out.
  Object& woman = figure(destination, "WomanA");
  EXPECT_TRUE(woman.active_self());
  EXPECT_TRUE(near(woman.world_position(), beside_taxi, one_step)) << "she steps out beside the taxi";
  EXPECT_TRUE(woman_walks(destination));
  EXPECT_TRUE(near(woman.get<NavAgent>()->destination(), woman_home));
  EXPECT_FALSE(man_walks(destination));
  run(3.1);
  EXPECT_FALSE(woman.active_self());
  EXPECT_TRUE(near(woman.world_position(), woman_home));
  EXPECT_EQ(status(destination), "");
  EXPECT_EQ(rider(0), "male(Clone)");
  EXPECT_EQ(rider(1), "");

  enter(1); // woken by the delivery
  agent().deal_ok_female();
  // Seat 0 still holds the man and seat 1 was just freed, so the new rider goes there and not on
  // to seat 2.
  EXPECT_EQ(rider(1), "female(Clone)") << "the lowest free seat";
  EXPECT_EQ(rider(2), "");
}

TEST_F(TimedStops, ADropOffWithNobodyAboardUsesTheMan) {
  // Turns the stop into a destination by hand, which gives a drop-off without anyone having
  // boarded.
  marker(2).status = "dropper";
  enter(2);
  ASSERT_NE(frames_until_held(), -1);
  EXPECT_TRUE(man_walks(2));
  EXPECT_TRUE(near(figure(2, "people").get<NavAgent>()->destination(), man_home));
  EXPECT_FALSE(woman_walks(2));
  run(3.1);
  EXPECT_FALSE(held());
  EXPECT_EQ(status(2), "");
  for (std::size_t slot = 0; slot < 3; ++slot) {
    EXPECT_EQ(rider(slot), "");
  }
}

TEST_F(TimedStops, BothKindsBoardEquallyOften) {
  constexpr int draws = 2000;
  int women = 0;
  for (int i = 0; i < draws; ++i) {
    // Writes a completed wait into the shared record, so one frame is enough for the agent to draw
    // a figure and 2000 draws need no waiting.
    wait().my_detector = detector(1).ref();
    wait().is_checked = true;
    frames(1);
    women += woman_walks(1) ? 1 : 0;
    // Undoes the draw before the next one. A flag left set would count the same woman again, and a
    // delayed call left pending would board someone and put the stop to rest in the middle of the
    // count.
    figure(1, "WomanA").get<Animator>()->set_bool("walk", false);
    agent().cancel_invoke("deal_ok_male");
    agent().cancel_invoke("deal_ok_female");
    // A completed wait starts no walk while this hold is set, so without the reset only the first
    // draw would happen.
    record<vehicle_hold_record>().walk = false; // the walk ends before the next draw
  }
  // Expects 1000 women, give or take 100. For a fair draw the standard deviation is about 22, so
  // chance alone hardly ever leaves that range.
  EXPECT_NEAR(women, draws / 2, draws / 20);
}

TEST_F(TimedStops, AWaitCompletedDuringAWalkStartsNoSecondBoarding) {
  // The taxi reaches a second stop while the first stop's passenger still
  // walks (a script moved it there): no second walk, no third rider.
  wait().my_detector = detector(1).ref();
  wait().is_checked = true;
  frames(1);
  ASSERT_TRUE(held());
  ASSERT_TRUE(man_walks(1) || woman_walks(1));
  // Replaces the detector on record while the first walk is still pending, as entering the second
  // stop and waiting there would.
  wait().my_detector = detector(2).ref();
  wait().is_checked = true;
  frames(1);
  EXPECT_FALSE(man_walks(2) || woman_walks(2));
  // The completion is dropped and not kept for later; otherwise the second boarding would start as
  // soon as the first walk ends.
  EXPECT_FALSE(wait().is_checked) << "the completed wait is used up";
  run(3.1);
  EXPECT_FALSE(held()) << "the one walk ended and let go";
  // Only the upper bound matters here: a second boarding would bring the count to 2.
  EXPECT_LE(stats().seats_equiped, 1);
}

TEST_F(TimedStops, AFullTaxiGetsTheNoticeNeverAWalk) {
  // Equal to total_seats, so no seat is free. The riders themselves are not needed, since the
  // count alone decides.
  stats().seats_equiped = 3;
  enter(1);
  ASSERT_NE(frames_until_held(), -1);
  EXPECT_TRUE(shown("no_seat"));
  EXPECT_FALSE(man_walks(1));
  EXPECT_FALSE(woman_walks(1));
  // The notice holds the taxi for three seconds, just like a walk, and then both the notice and
  // the hold go.
  run(2.9);
  EXPECT_TRUE(held());
  run(0.2);
  EXPECT_FALSE(held());
  EXPECT_FALSE(shown("no_seat"));
  EXPECT_EQ(status(1), "picker");
  EXPECT_TRUE(detector(1).active_self());
  EXPECT_EQ(stats().seats_equiped, 3);
  // Eleven seconds exceed even the wait of a single detector. The taxi has not left the volume, so
  // staying inside does not start another wait.
  EXPECT_EQ(frames_until_held(11 * frames_per_second), -1) << "only a new visit tries again";
}

// A delayed call that finds no detector (the taxi was let go and left the
// volume) only lets go of the walk's hold: nobody boards, nothing is paid.
TEST_F(TimedStops, AWalkEndingWithNoStopOnlyLetsTheTaxiGo) {
  enter(1);
  ASSERT_NE(frames_until_held(), -1);
  const int earned = stats().current_earning;
  // Leaving clears the detector on record but does not cancel the delayed call, which still comes
  // after three seconds and finds no stop.
  leave(1);
  ASSERT_EQ(wait().my_detector.get(), nullptr);
  run(3.1);
  EXPECT_FALSE(held());
  EXPECT_EQ(status(1), "picker");
  EXPECT_TRUE(detector(1).active_self());
  EXPECT_EQ(stats().seats_equiped, 0);
  EXPECT_EQ(stats().current_earning, earned);
  EXPECT_EQ(rider(0), "");
}

// The fuel popup and the passenger walks hold the same taxi for their own
// reasons: each release lets go of its own hold only.
class TimedStopsAndPopups : public TimedStops {
protected:
  TimedStopsAndPopups() {
    // Copies the base fixture's builder before the assignment replaces it, so the new one extends
    // the old scene instead of calling itself.
    build = [stops = build](World& world) {
      stops(world);
      // Found only because the stops' builder has just created it; that call has to stay first.
      Object& hud = *world.find("hud");
      warning_manager configured;
      configured.warn = world.create("warn", &hud).ref();
      configured.fine_pop = world.create("fine_pop", &hud).ref();
      configured.fuel_pop = world.create("fuel_pop", &hud).ref();
      configured.fl_btn = world.create("fl_btn", &hud).ref();
      world.create("warnings", &hud).add<warning_manager>(std::move(configured));
    };
  }
  warning_manager& warnings() { return *object("hud/warnings").get<warning_manager>(); }
};

TEST_F(TimedStopsAndPopups, ClosingTheFuelPopupDuringAWalkKeepsTheTaxiForTheWalk) {
  enter(1);
  ASSERT_NE(frames_until_held(), -1);
  warnings().show_fuel();
  // Opens and closes the popup within the walk. If the hold were a single shared flag, this would
  // free the taxi while the passenger is still walking.
  warnings().cancel_fuel();
  EXPECT_TRUE(held()) << "the boarding walk still holds it";
  run(3.1);
  EXPECT_FALSE(held());
  EXPECT_EQ(stats().seats_equiped, 1);
  // Nothing more to answer: no second boarding on top of the first.
  EXPECT_EQ(frames_until_held(2 * frames_per_second), -1);
  EXPECT_EQ(stats().seats_equiped, 1);
}

TEST_F(TimedStopsAndPopups, AWalkEndingUnderTheFuelPopupLeavesTheTaxiToThePopup) {
  enter(1);
  ASSERT_NE(frames_until_held(), -1);
  warnings().show_fuel();
  // The walk goes on under the popup: the passenger is seated after three seconds although the
  // taxi stays held.
  run(3.1);
  EXPECT_EQ(stats().seats_equiped, 1);
  EXPECT_TRUE(held()) << "the fuel popup still holds it";
  // Buying fuel also ends the popup's hold, and with the walk already over nothing else keeps the
  // taxi.
  warnings().get_fuel();
  EXPECT_FALSE(held());
}

// [SECTION] countdown stops

class CountdownStop : public RideScene {
protected:
  CountdownStop() {
    // This scene has no passenger agent: the stop's own component counts down and moves the man.
    build = [](World& world) {
      add_passenger_taxi(world);
      Object& widget = world.create("waiter");
      widget.set_tag("waiter");
      world.create("Text", &widget).add<Text>();
      world.create("load", &widget);
      Object& stand = world.create("stand");
      // The status of a countdown stop is the text of its label, not the marker's status as with
      // the timed stops.
      stand.add<Text>().text = "picker";
      stand.add<MapMarker>();
      world.create("detector", &stand).add<sense>();
      add_figure(world, "people", stand, man_home, false);
      world.create("inti_pos", &stand).transform().position = man_home;
    };
  }
  void SetUp() override { start(); }

  sense& sensor() { return *object("stand/detector").get<sense>(); }
  sense_record& shared() { return record<sense_record>(); }
  // Returned by reference so that a test can set the status as well as read it.
  std::string& stand_text() { return object("stand").get<Text>()->text; }
  Object& man() { return object("stand/people"); }
  bool held() { return object("taxi").get<RigidBody>()->is_kinematic(); }
  void enter() { sensor().on_trigger_enter(object("taxi/sensor")); }

  /// The countdown texts shown, one entry per change, until the stop fires.
  std::vector<std::string> count_down() {
    // Gives up after five seconds, so a stop that never fires ends the loop and fails the caller's
    // check for a hold instead of hanging.
    std::vector<std::string> shown_texts;
    for (int i = 0; i < 5 * frames_per_second && !held(); ++i) {
      frames(1);
      const std::string& now = text("waiter/Text");
      // Repeats are dropped, so about 180 frames shrink to "3", "2", "1". The frame that fires is
      // left out, as its text no longer belongs to the countdown.
      if (!held() && (shown_texts.empty() || shown_texts.back() != now)) {
        shown_texts.push_back(now);
      }
      // Counts the firing frame too, although its text is not recorded.
      ++counted_frames;
    }
    return shown_texts;
  }
  int counted_frames = 0;
};

TEST_F(CountdownStop, CountsThreeTwoOneAndFiresBelowOne) {
  enter();
  EXPECT_TRUE(shown("waiter/Text"));
  EXPECT_TRUE(shown("waiter/load"));
  EXPECT_EQ(count_down(), (std::vector<std::string>{"3", "2", "1"}));
  ASSERT_TRUE(held());
  // Three seconds at 60 frames are 180; one frame either way allows for rounding.
  EXPECT_NEAR(counted_frames, 3 * frames_per_second, 1);
  EXPECT_FALSE(shown("waiter/Text"));
  EXPECT_FALSE(shown("waiter/load"));
  // The shared count is full again once the stop fires, so the next visit starts from the top.
  EXPECT_EQ(shared().time_left, sense_record::full_count);
}

TEST_F(CountdownStop, ADropOffStepsOutBesideTheTaxiAndEndsHiddenAtHome) {
  stand_text() = "dropper";
  // Hides the man first, so that seeing him afterwards proves the drop-off brought him out.
  man().set_active(false);
  enter();
  count_down();
  ASSERT_TRUE(held());
  EXPECT_TRUE(man().active_self());
  // He is put beside the taxi and has walked for at most one frame when the test looks, hence the
  // wider bound.
  EXPECT_TRUE(near(man().world_position(), beside_taxi, one_step));
  EXPECT_TRUE(man().get<ClipAnimation>()->is_playing("walk"));
  EXPECT_TRUE(near(man().get<NavAgent>()->destination(), man_home));
  run(2.9);
  EXPECT_TRUE(held());
  run(0.2);
  EXPECT_FALSE(held());
  EXPECT_FALSE(man().active_self());
  EXPECT_TRUE(near(man().world_position(), man_home));
  EXPECT_EQ(stand_text(), "");
  EXPECT_TRUE(shared().is_dealloc);
  EXPECT_FALSE(object("stand/detector").active_self());
}

TEST_F(CountdownStop, AFullTaxiBoardsNobodyAndTheStopKeepsWaiting) {
  // These stops count the riders in the setup record and not in the stats that the timed stops
  // use; 3 fills the three seats.
  record<setup_record>().count = 3;
  enter();
  count_down();
  ASSERT_TRUE(held());
  EXPECT_TRUE(man().get<ClipAnimation>()->is_playing("walk")) << "he walks before the seats are counted";
  run(3.1);
  EXPECT_FALSE(held());
  EXPECT_FALSE(man().active_self());
  EXPECT_TRUE(near(man().world_position(), man_home));
  // The man ends hidden at home as after a boarding, but the stop itself is untouched: status,
  // detector and marker stay, and no boarding is flagged.
  EXPECT_EQ(stand_text(), "picker");
  EXPECT_TRUE(object("stand/detector").active_self());
  EXPECT_FALSE(shared().is_alloc);
  EXPECT_TRUE(object("stand").get<MapMarker>()->shown());
}

} // namespace
} // namespace tav::game::testing
