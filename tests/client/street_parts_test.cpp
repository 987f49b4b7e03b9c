// The parts of the street a player hears and sees that need no window: the
// tyres' squeal, the crash by its knock, and the follow view kept clear of a
// car behind the taxi.

#include "client/audio_synth.hpp"
#include "client/mesh_parts.hpp"
#include "client/street_marks.hpp"
#include "client/view_clearance.hpp"
#include "content/game_content.hpp"
#include "content/scenes.hpp"
#include "platform/minimap.hpp"
#include "platform/object.hpp"
#include "platform/physics.hpp"
#include "platform/process.hpp"
#include "tests/engine/probe.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tav::client {
namespace {

TEST(TyreSqueal, HardTurnsAndHardStopsFromSpeedSqueal) {
  struct Case {
    const char* what;
    float kmh, yaw_rate, brake;
    bool squeals;
  };
  for (const Case c :
       {Case{"cruising straight", 40.0F, 0.0F, 0.0F, false}, Case{"a gentle bend", 30.0F, 0.3F, 0.0F, false},
        Case{"a sharp turn at speed", 35.0F, 1.2F, 0.0F, true},
        Case{"a sharp turn at walking pace", 5.0F, 1.2F, 0.0F, false},
        Case{"a hard stop from town speed", 35.0F, 0.0F, 1.0F, true},
        Case{"braking while crawling", 8.0F, 0.0F, 1.0F, false},
        Case{"a light touch of the brake", 35.0F, 0.0F, 0.1F, false}}) {
    const float squeal = tyre_squeal(c.kmh, c.yaw_rate, c.brake);
    EXPECT_GE(squeal, 0.0F) << c.what;
    EXPECT_LE(squeal, 1.0F) << c.what;
    // Above 0.2 counts as squealing; a quiet case may still return a small non-zero value.
    EXPECT_EQ(squeal > 0.2F, c.squeals) << c.what << ": " << squeal;
  }
}

// Root mean square of the voice's samples at 44.1 kHz, about 8820 of them for 0.2 s. The voice is
// taken by value, so measuring advances a copy and the caller's voice stays where it was. The time
// must cover at least one sample, or the division is 0 / 0.
double loudness(Voice voice, double seconds) {
  double sum = 0.0;
  const auto samples = static_cast<int>(seconds * 44100.0);
  for (int i = 0; i < samples; ++i) {
    const double s = voice.next(44100.0);
    sum += s * s;
  }
  return std::sqrt(sum / samples);
}

TEST(StreetVoices, ACrashIsAsLoudAsItsKnockAndTheTyresAreSilentUntilWorked) {
  const Voice soft = Voice::of(Sound::crash, false, 0.2F);
  const Voice hard = Voice::of(Sound::crash, false, 1.0F);
  // The knocks are 0.2 and 1.0, a ratio of 5, so asking for 3 leaves room for a curve that is not
  // quite linear.
  EXPECT_GT(loudness(hard, 0.3), 3.0 * loudness(soft, 0.3));

  Voice tyres = Voice::of(Sound::tyres, true);
  EXPECT_EQ(loudness(tyres, 0.2), 0.0);
  tyres.target = {35.0F, 0.0F, 1.0F, 1.0F};
  EXPECT_GT(loudness(tyres, 0.3), 0.05);
  // Another's vehicle squeals unheard.
  Voice theirs = Voice::of(Sound::tyres, true);
  // Only the last value differs from the audible case above: 1 there, 0 here, and 0 must give
  // exact silence.
  theirs.target = {35.0F, 0.0F, 1.0F, 0.0F};
  EXPECT_EQ(loudness(theirs, 0.3), 0.0);
}

TEST(StreetVoices, TheEngineNoteClimbsWithSpeedAndThrottle) {
  const auto at = [](float kmh, float throttle) { return engine_hz({kmh, throttle, 0.0F, 1.0F}); };
  EXPECT_LT(at(0.0F, 0.0F), at(0.0F, 1.0F));
  EXPECT_LT(at(10.0F, 0.5F), at(30.0F, 0.5F));
  // Reversing may hold the idle note or raise it, since equality passes too.
  EXPECT_GE(at(-10.0F, 0.0F), at(0.0F, 0.0F)) << "never below idle";
}

// The taxi at the origin heading +z, 1.8 m to its rear, the eye 6 m behind
// and 2.5 m up, as the follow rig places it.
TEST(ViewClearance, TheEyeRisesOverACarBehindAndClosesInWhenItStandsTooClose) {
  const Vec3 taxi{0.0F, 0.8F, 0.0F};
  const Vec3 eye{0.0F, 3.3F, -6.0F};
  const Vec3 ahead{0.0F, 0.0F, 1.0F};
  // A car 4 m long with its roof at 1.5 m. At z = -5 its near edge is 3 m behind the origin, 1.2 m
  // from the taxi's rear.
  const auto car = [](float z, float x = 0.0F) { return Obstacle{{x, 0.75F, z}, 2.0F, 0.9F, 1.5F}; };
  struct Case {
    const char* what;
    std::vector<Obstacle> cars;
    bool rises, closes;
  };
  const std::vector<Case> cases{
      {"nothing behind", {}, false, false},
      {"a car in the next lane", {car(-5.0F, 3.5F)}, false, false},
      {"a car behind the eye", {car(-9.0F)}, false, false},
      {"a car ahead", {car(6.0F)}, false, false},
      {"a car further back, under the line of sight", {car(-6.5F)}, false, false},
      {"a car a metre behind", {car(-5.0F)}, true, false},
      {"a car half a metre behind", {car(-4.5F)}, true, true},
  };
  for (const Case& c : cases) {
    const ViewClearance by = clearance_needed(eye, taxi, ahead, 1.8F, 0.3F, c.cars);
    EXPECT_EQ(by.rise > 0.0F, c.rises) << c.what << ": rise " << by.rise;
    EXPECT_EQ(by.closer > 0.0F, c.closes) << c.what << ": closer " << by.closer;
    EXPECT_LE(by.rise, 3.5F) << c.what << ": no higher than a first floor's window";
    EXPECT_LT(by.closer, 6.0F - 1.8F) << c.what << ": the eye never reaches the taxi";
    // From where it ends, the line to the rear's foot passes over the roof.
    for (const Obstacle& o : c.cars) {
      const float distance = 6.0F - by.closer;
      const float near_edge = -o.centre.z - o.half_length;
      // Leaves out cars that can't block the line: those well to the side, those not wholly behind
      // the rear, and those at or beyond the eye's final distance. What remains has 1.8 <
      // near_edge < distance, so the division below can't be by zero.
      if (std::abs(o.centre.x) > 1.5F || near_edge <= 1.8F || near_edge >= distance) {
        continue;
      }
      // Height of the sight line above the car's near edge, by similar triangles from 0.3 m at the
      // rear up to the eye. With the car at -5 and no closing in, 0.3 + (3 + rise) * 1.2 / 4.2
      // reaches 1.5 at a rise of 1.2. At -4.5 the fraction is 0.7 / 4.2, which would need a rise
      // of 4.2, over the 3.5 limit, so the eye must also come closer.
      const float line = 0.3F + (eye.y + by.rise - 0.3F) * (near_edge - 1.8F) / (distance - 1.8F);
      EXPECT_GE(line, o.top) << c.what;
    }
  }
}

// Counts what would be drawn for the object at this moment; the lights are collected but ignored.
// The object must have a MeshRenderer, as the pointer is dereferenced unchecked.
std::size_t parts_of(const Object& object) {
  std::vector<MeshPart> parts;
  std::vector<SceneLight> lights;
  mesh_parts(object, *object.get<MeshRenderer>(), 1.0F, {parts, lights});
  return parts.size();
}

// Every stop of a level has its bay painted where its volume lies, and its
// marker shows while a passenger waits there and goes when none does.
TEST(StreetMarks, EachBayLiesUnderItsStopsVolumeAndTheMarkerShowsOnlyWhileSomeoneWaits) {
  const auto process = testing::fresh_process();
  content::install(*process);
  process->scenes().load(content::level_scene);
  process->frame();
  const World& world = process->world();
  const std::vector<MapMarker*> stops = world.find_all<MapMarker>();
  // Without a stop the loop would check nothing and the test would pass.
  ASSERT_FALSE(stops.empty());
  for (MapMarker* stop : stops) {
    Object& o = stop->object();
    const Object* bay = world.find("stops/" + o.name() + "/bay");
    const Object* volume = world.find("stops/" + o.name() + "/detector");
    Object* marker = world.find("stops/" + o.name() + "/waiting_marker");
    ASSERT_TRUE(bay != nullptr && volume != nullptr && marker != nullptr) << o.name();
    const Vec3 paint = bay->get<MeshRenderer>()->size;
    const Vec3 trigger = volume->get<Collider>()->size;
    EXPECT_FLOAT_EQ(paint.x, trigger.x) << o.name();
    EXPECT_FLOAT_EQ(paint.z, trigger.z) << o.name();
    // Only the horizontal offset is compared; the bay's height has its own check below.
    const Vec3 under = bay->world_position() - volume->world_position();
    EXPECT_LT(std::hypot(under.x, under.z), 0.01F) << o.name();
    EXPECT_LT(bay->world_position().y, 0.1F) << o.name() << ": on the road";
    EXPECT_GT(parts_of(*bay), 0U);

    // The changes below start from this status and return to it, so a stop that began otherwise
    // would make them meaningless.
    ASSERT_EQ(stop->status, "picker");
    EXPECT_TRUE(someone_waits(o));
    EXPECT_GT(parts_of(*marker), 0U) << o.name();
    // No frame runs between a change and the count, so the marker has to follow the stop's current
    // state when its parts are gathered.
    stop->status = "dropper";
    EXPECT_EQ(parts_of(*marker), 0U) << o.name() << ": a destination has nobody waiting";
    // Waiting again, so that the inactive detector is the only reason left for the marker to
    // vanish.
    stop->status = "picker";
    world.find("stops/" + o.name() + "/detector")->set_active(false);
    EXPECT_EQ(parts_of(*marker), 0U) << o.name() << ": a stop closed for now";
    world.find("stops/" + o.name() + "/detector")->set_active(true);
  }
}

} // namespace
} // namespace tav::client
