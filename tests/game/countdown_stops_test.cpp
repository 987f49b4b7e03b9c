// The stop manager of countdown stops.

#include "ride_scene.hpp"

#include "game/level/setup.hpp"
#include "game/passengers/sense_record.hpp"

namespace tav::game::testing {
namespace {

// Builds four stands and the manager that runs them. The tests play the part of the stops: they
// write a stand's text, raise a flag in the sense record and run one frame for the manager to
// react.
class CountdownStops : public RideScene {
protected:
  CountdownStops() {
    build = [](World& world) {
      for (int i = 1; i <= 4; ++i) {
        Object& stand = world.create("stand_" + std::to_string(i));
        stand.set_tag("stand");
        // A text the manager does not use, so a later "picker" must have been written by it. The
        // detector and people start inactive for the same reason.
        stand.add<Text>().text = "unset";
        stand.add<MapMarker>();
        world.create("detector", &stand).set_active(false);
        world.create("people", &stand).set_active(false);
      }
      auto& manager = world.create("setup").add<setup>();
      manager.home = make_sprite("home");
      manager.indicator = make_sprite("indicator");
      for (auto [field, name] :
           {std::pair{&setup::seats, "seats"}, {&setup::pick_ups, "pick_ups"}, {&setup::cash, "cash"}}) {
        manager.*field = ref_of(world.create(name).add<Text>());
      }
    };
  }
  // Returns a reference, so tests can both read a stand's state and overwrite it as a stop would.
  std::string& stand(int i) { return object("stand_" + std::to_string(i)).get<Text>()->text; }
  setup_record& counters() { return record<setup_record>(); }
  sense_record& flags() { return record<sense_record>(); }
};

TEST_F(CountdownStops, EveryStandWaitsFromTheStart) {
  // Leftover values are planted before the start to show that it clears them: the seats read 0/3
  // and the earnings are 0.
  counters().count = 2;
  counters().earn = 50;
  start();
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(stand(i), "picker");
  }
  EXPECT_EQ(text("seats"), "Seats : 0/3");
  EXPECT_EQ(text("pick_ups"), "Drops : 0");
  EXPECT_EQ(counters().earn, 0);
  EXPECT_EQ(counters().happines_rate, 1);
}

TEST_F(CountdownStops, BoardingsAndDropsAreCountedAndPaid) {
  start();
  stand(1) = "dummer"; // the stop reported a boarding
  flags().is_alloc = true;
  frames(1);
  EXPECT_FALSE(flags().is_alloc);
  EXPECT_EQ(counters().count, 1);
  EXPECT_EQ(text("seats"), "Seats : 1/3");
  // Which of the other stands becomes the destination is not fixed, so the test searches for it.
  // Zero means that none was chosen.
  int destination = 0;
  for (int i = 2; i <= 4; ++i) {
    if (stand(i) == "dropper") {
      destination = i;
    }
  }
  ASSERT_NE(destination, 0);
  const std::string path = "stand_" + std::to_string(destination);
  EXPECT_FALSE(shown(path + "/people"));
  EXPECT_EQ(object(path).get<MapMarker>()->icon->name, "home");
  EXPECT_EQ(object(path).get<MapMarker>()->icon_color, green);

  stand(destination) = ""; // the stop reported the drop
  flags().is_dealloc = true;
  frames(1);
  EXPECT_FALSE(flags().is_dealloc);
  EXPECT_EQ(stand(1), "picker");
  EXPECT_TRUE(shown("stand_1/detector"));
  EXPECT_TRUE(shown("stand_1/people"));
  EXPECT_EQ(object("stand_1").get<MapMarker>()->icon->name, "indicator");
  EXPECT_EQ(counters().count, 0);
  EXPECT_EQ(counters().drops, 1);
  EXPECT_EQ(counters().earn, 104);
  EXPECT_EQ(text("pick_ups"), "Drops : 1");
  EXPECT_EQ(text("cash"), "Cash: 104");

  // A second drop without a new boarding pays 108 where the first paid 104, giving 212, so the
  // payment is not a flat sum per drop.
  flags().is_dealloc = true;
  frames(1);
  EXPECT_EQ(counters().earn, 212);
  EXPECT_EQ(text("cash"), "Cash: 212");
}

TEST_F(CountdownStops, ABoardingAndADropInOneFrameBoardFirst) {
  start();
  stand(1) = "dummer";
  // With every other stand a destination, no stand is waiting when the boarding is handled. Had
  // the drop gone first, stand 1 would already be waiting, could be picked, and the log line would
  // be missing.
  for (int i = 2; i <= 4; ++i) {
    stand(i) = "dropper";
  }
  flags().is_alloc = true;
  flags().is_dealloc = true;
  frames(1);
  // Boarding first finds no waiting stand, so stand 1, woken by the drop, stays waiting.
  EXPECT_EQ(stand(1), "picker");
  EXPECT_EQ(logged("no stand waits for a passenger"), 1U);
  EXPECT_EQ(counters().count, 0);
  EXPECT_EQ(counters().drops, 1);
}

} // namespace
} // namespace tav::game::testing
