// The dashboard monitor: fuel drain, faces and penalties from damage reports,
// and the speeding and low-fuel flags.

#include "ride_scene.hpp"

#include "game/level/warning_manager_record.hpp"
#include "game/vehicle/dashboard_inputs.hpp"

#include <cmath>

namespace tav::game::testing {
namespace {

// The constructor only stores the scene recipe in `build`, which runs on a later start. A test can
// therefore change `with_taxi` first, and `taxi` and `controls` are null until then. Each start
// builds the scene again and refills the pointers.
class Dashboard : public RideScene {
protected:
  Dashboard() {
    build = [this](World& world) {
      add_manager(world);
      Object& hud = *world.find("hud");
      Object& dash_object = world.create("dashboard", &hud);
      auto& dash = dash_object.add<DashboardInputs>();
      auto& gauge = world.create("fuel", &dash_object).add<Slider>();
      dash.fuel = ref_of(gauge);
      dash.score = world.find("hud/score")->ref();
      dash.earns = ref_of(*world.find("hud/earns")->get<Text>());
      dash.people_status = ref_of(world.create("people_status", &dash_object).add<Image>());
      // set_emoji picks a face by its position here, so the sprites must go in from the best mood
      // to the worst. Their names let face() tell which one is showing.
      for (int i = 0; i < 6; ++i) {
        dash.emoji.push_back(make_sprite("face_" + std::to_string(i)));
      }
      dash.speed = ref_of(world.create("speed", &dash_object).add<Text>());
      controls = &world.create("controls").add<DrivingControls>();
      // Read when the scene is built. Without a taxi the pointer keeps its earlier value, so a
      // test must not use it after such a start.
      if (with_taxi) {
        taxi = &add_taxi(world, false);
      }
    };
  }

  // Mode and speed limit are set before the scene starts so that the first frame already sees
  // them. The fuel is left to the test, because the start turns an empty tank into a fifth.
  void start_free() {
    write(store(), keys::main_mode, GameMode::free);
    stats().speed_limit = 35.0F;
    start();
  }
  DashboardInputs& dash() { return *record<DashboardInputs_record>().Static.get(); }
  // Plays the part of a vehicle that reports damage, then gives the monitor one frame to take the
  // report. If nothing consumes it, the flag and the rate stay set for a later frame.
  void crash(float rate) {
    record<VehicleDamageRecord>().is_damage = true;
    record<VehicleDamageRecord>().damage_rate = rate;
    frames(1);
  }
  std::string face() { return object("hud/dashboard/people_status").get<Image>()->sprite->name; }
  warning_manager_record& flags() { return record<warning_manager_record>(); }

  bool with_taxi = true;
  VehicleController* taxi = nullptr;
  DrivingControls* controls = nullptr;
};

// Zero and below count as empty, so -0.3 also becomes 0.2, while 0.45 is kept. The stored fuel,
// the monitor's own level and the gauge must agree from the start.
TEST_F(Dashboard, AnEmptyTankStartsAtAFifthAndAnyOtherCarriesOver) {
  const struct { float gas_before, gas_after; } cases[] = {{0.0F, 0.2F}, {-0.3F, 0.2F}, {0.45F, 0.45F}};
  for (const auto& c : cases) {
    stats().current_gas = c.gas_before;
    start_free();
    EXPECT_EQ(stats().current_gas, c.gas_after);
    EXPECT_EQ(record<DashboardInputs_record>().f_l, c.gas_after);
    EXPECT_EQ(object("hud/dashboard/fuel").get<Slider>()->value(), c.gas_after);
  }
}

TEST_F(Dashboard, TheVehicleBindsItselfOnItsFirstFrame) {
  start_free();
  EXPECT_EQ(dash().currentCarController.get(), taxi);
  EXPECT_EQ(stats().current_happiness, 1);
  EXPECT_EQ(face(), "face_0");
}

TEST_F(Dashboard, FuelDrainsPerFrameWithSpeedAboveWalkingPace) {
  stats().current_gas = 0.5F;
  start_free();
  // At this speed a frame takes 0.00002, so 100 frames bring 0.5 down to 0.498. The tolerance
  // covers the rounding of 100 float subtractions.
  taxi->speed_kmh = 60.0F;
  frames(100);
  EXPECT_NEAR(stats().current_gas, 0.5F - 100 * 0.00002F, 1e-6F);
  EXPECT_FLOAT_EQ(dash().KMH, 60.0F);

  const float before = stats().current_gas;
  taxi->speed_kmh = 1.0F;
  frames(50);
  EXPECT_EQ(stats().current_gas, before) << "standing or rolling at 1 km/h uses no fuel";

  // The level runs on while the tank is empty: the gauge stops at 0, the level keeps falling.
  taxi->speed_kmh = 60.0F;
  // Half of one frame's use, so the first frame already takes the level below zero. It is set on
  // `f_l` because that is the value that drains; current_gas shows the clamped result.
  record<DashboardInputs_record>().f_l = 0.00001F;
  frames(3);
  EXPECT_EQ(stats().current_gas, 0.0F);
  EXPECT_LT(record<DashboardInputs_record>().f_l, 0.0F);

  dash().set_f();
  EXPECT_EQ(stats().current_gas, 1.0F);
  EXPECT_EQ(object("hud/dashboard/fuel").get<Slider>()->value(), 1.0F);
}

// Both limits are strict: exactly 35 km/h is not speeding and exactly 0.15 is not low. The fuel
// rows stand still so that the frame drains nothing and 0.15 stays exact.
TEST_F(Dashboard, TheFlagsFollowSpeedAndFuel) {
  const struct {
    float speed, gas;
    bool speeding, out_of_fuel;
  } cases[] = {{35.0F, 0.5F, false, false},
               {35.01F, 0.5F, true, false},
               {0.0F, 0.15F, false, false},
               {0.0F, 0.149F, false, true}};
  stats().current_gas = 0.5F;
  start_free();
  for (const auto& c : cases) {
    taxi->speed_kmh = c.speed;
    // The fuel is held in the stats, in `f_l` and in the gauge. Setting only one would leave the
    // three disagreeing when the frame runs.
    stats().current_gas = c.gas;
    record<DashboardInputs_record>().f_l = c.gas;
    object("hud/dashboard/fuel").get<Slider>()->set_value(c.gas);
    frames(1);
    EXPECT_EQ(flags().is_over_speeding, c.speeding) << c.speed << " km/h";
    EXPECT_EQ(flags().is_out_of_fuel, c.out_of_fuel) << c.gas;
  }
}

// Calls set_emoji directly, so each row tests one level without a damage report. The bands compare
// against decimal limits, which makes the rounding of a float decide the edge rows: 0.4F is
// slightly above 0.4 and still gets the last band, while 0.5F is exact and falls out of the band
// above it.
TEST_F(Dashboard, DamageLowersHappinessThroughItsBands) {
  const struct {
    float level;
    int face;
    std::int32_t band;
    const char* popup; ///< nullptr: no penalty
    std::int32_t penalty;
    const char* log_line;
  } cases[] = {
      {0.95F, 0, 1, nullptr, 0, "i > 0.9"},
      {0.9F, 1, 2, "-$ 2", 2, "i > 0.8    i < 0.9"}, // the float nearest 0.9 is below it
      {0.8F, 1, 2, "-$ 2", 2, "i > 0.8    i < 0.9"}, // the float nearest 0.8 is above it
      {0.75F, 2, 4, "-$ 5", 5, "i > 0.7    i < 0.8"},
      {0.7F, 3, 5, "-$ 7", 7, "Cureent  555"},
      {0.6F, 3, 5, "-$ 7", 7, "i > 0.6    i < 0.7"},
      {0.55F, 4, 8, "-$ 10", 10, "i > 0.5    i < 0.6"},
      {0.5F, 5, 20, "-$ 15", 15, "i > 0.4    i < 0.5"},
      {0.4F, 5, 20, "-$ 15", 15, "i > 0.4    i < 0.5"},
  };
  start_free();
  for (const auto& c : cases) {
    // Back to 100 for each row, so that only this row's penalty shows in the difference.
    stats().current_earning = 100;
    // Neighbouring rows can share a log line, such as 0.9 and 0.8, so the test looks for one more
    // line than before, not for a total of one.
    const std::size_t lines_before = logged(c.log_line);
    dash().set_emoji(c.level);
    EXPECT_EQ(face(), "face_" + std::to_string(c.face)) << c.level;
    EXPECT_EQ(stats().current_happiness, c.band) << c.level;
    EXPECT_EQ(stats().current_earning, 100 - c.penalty) << c.level;
    EXPECT_EQ(logged(c.log_line), lines_before + 1) << c.level;
    if (c.popup != nullptr) {
      EXPECT_EQ(text("hud/score"), c.popup);
      EXPECT_EQ(label("hud/score").color, red);
      EXPECT_EQ(text("hud/earns"), "$ " + std::to_string(100 - c.penalty));
    }
  }
  // At 0.4 or below nothing changes any more.
  stats().current_earning = 100;
  // Face and band keep what the 0.4 row left, and no further money is taken.
  dash().set_emoji(0.39F);
  dash().set_emoji(-2.0F);
  EXPECT_EQ(face(), "face_5");
  EXPECT_EQ(stats().current_happiness, 20);
  EXPECT_EQ(stats().current_earning, 100);
}

// A report lowers the level by a hundredth of its rate, and the new level then goes through the
// bands. Two reports of 5 take it from 1 to 0.95 and 0.9; only the second leaves the top band and
// costs $2.
TEST_F(Dashboard, ReportsFromTheVehicleMoveTheLevel) {
  start_free();
  stats().current_earning = 100;
  crash(5.0F);
  EXPECT_FLOAT_EQ(record<DashboardInputs_record>().d_l, 0.95F);
  EXPECT_EQ(stats().current_happiness, 1);
  EXPECT_FALSE(record<VehicleDamageRecord>().is_damage) << "consumed";
  crash(5.0F);
  EXPECT_EQ(record<DashboardInputs_record>().d_l, 0.9F);
  EXPECT_EQ(stats().current_happiness, 2);
  EXPECT_EQ(stats().current_earning, 98);
  crash(0.0F); // a hit along the up axis costs the band's penalty again
  EXPECT_EQ(stats().current_earning, 96);

  // A new start puts the level back to 1, so the next crash is measured from a full level.
  start_free();
  stats().current_earning = 0;
  // The level goes from 1 to 0.55 in one step and only the band it lands in is charged, $10. The
  // earnings have no floor at zero.
  crash(45.0F); // straight past three bands, with one penalty
  EXPECT_EQ(stats().current_happiness, 8);
  EXPECT_EQ(stats().current_earning, -10);
}

// A report is consumed only when a vehicle can be controlled and is not driven by the computer.
// Until then it stays pending, so the 30 reported at the start still counts later and takes the
// level to 0.7, which is band 5.
TEST_F(Dashboard, AReportWaitsWhileNoVehicleCanBeWatched) {
  start_free();
  taxi->can_control = false;
  crash(30.0F);
  EXPECT_TRUE(record<VehicleDamageRecord>().is_damage);
  EXPECT_EQ(stats().current_happiness, 1);
  taxi->can_control = true;
  taxi->ai_driven = true;
  frames(1);
  EXPECT_TRUE(record<VehicleDamageRecord>().is_damage);
  taxi->ai_driven = false;
  frames(1);
  EXPECT_FALSE(record<VehicleDamageRecord>().is_damage);
  EXPECT_EQ(stats().current_happiness, 5);

  // Takes effect at the next start, when the scene is built again without a vehicle.
  with_taxi = false;
  start_free();
  crash(30.0F);
  EXPECT_TRUE(record<VehicleDamageRecord>().is_damage);
}

// The failing band depends on the mode. A rate of 45 leaves 0.55 and fails a career, 25 leaves
// 0.75 and fails only a challenge, and free ride goes on even at 0.45.
TEST_F(Dashboard, APenaltyIntoTheFailingBandFailsTheLevelTwoSecondsLater) {
  const struct {
    const char* mode;
    float rate;
    bool fails;
  } cases[] = {
      {"career", 45.0F, true}, {"career", 25.0F, false}, {"challenge", 25.0F, true}, {"free", 55.0F, false}};
  for (const auto& c : cases) {
    store().set_string(keys::main_mode.name(), c.mode);
    // Far more than the test runs, so a challenge cannot fail by its clock and open the same
    // panel.
    stats().time_left = 500.0F;
    start();
    stats().current_earning = 100;
    crash(c.rate);
    // The two runs stop at 1.9 and 2.1 seconds, on either side of the delay. The penalty popup
    // goes away in the same interval in which the fail panel may appear.
    run(1.9);
    EXPECT_TRUE(shown("hud/score"));
    EXPECT_FALSE(shown("hud/game_fail"));
    run(0.2);
    EXPECT_FALSE(shown("hud/score"));
    EXPECT_EQ(shown("hud/game_fail"), c.fails) << c.mode << " at " << c.rate;
  }
}

TEST_F(Dashboard, SwitchesItselfOffWithoutADashboardInTheSettings) {
  start_free();
  controls->dashboard.use_dashboard = false;
  frames(1);
  EXPECT_FALSE(shown("hud/dashboard"));
  EXPECT_FALSE(dash().enabled());
}

// The value is rounded, not cut: 47.6 reads 48, and the same speed is about 29.6 mph, which reads
// 30. The two units also differ in layout, two spaces against a line break.
TEST_F(Dashboard, TheSpeedReadoutInKilometresOrMiles) {
  start_free();
  taxi->speed_kmh = 47.6F;
  run(0.1);
  EXPECT_EQ(text("hud/dashboard/speed"), "48  Km/h");
  controls->dashboard.show_kmh = false;
  run(0.1);
  EXPECT_EQ(text("hud/dashboard/speed"), "30\nMPH");
}

} // namespace
} // namespace tav::game::testing
