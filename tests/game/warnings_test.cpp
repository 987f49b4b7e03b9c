// The warnings, the speeding countdown and the fine and fuel popups.

#include "ride_scene.hpp"

#include "content/level/level_parts.hpp"
#include "game/common/vehicle_hold.hpp"
#include "game/level/warning_manager.hpp"
#include "game/level/warning_manager_record.hpp"

#include <utility>

namespace tav::game::testing {
namespace {

class Warnings : public RideScene {
protected:
  Warnings() {
    // The level's own head-up display and ride parts, the dashboard among
    // them, with the level manager they fill.
    build = [this](World& world) {
      game_manager configured;
      content::build_hud(world, configured, content::plan_town({}));
      content::build_ride(world, configured);
      configured.home = make_sprite("home");
      configured.indicator = make_sprite("indicator");
      world.create("game_manager").add<game_manager>(std::move(configured));
      // The readout the dashboard watches stays where the test puts it, so the
      // controller goes without a body; the body that is held is the taxi's.
      taxi = &add_taxi(world, false);
      Object& body = world.create("taxi_body");
      body.set_tag("Player");
      body.add<RigidBody>();
    };
    write(store(), keys::main_mode, GameMode::free);
  }
  warning_manager& warnings() { return *object("hud/warning_manager").get<warning_manager>(); }
  warning_manager_record& flags() { return record<warning_manager_record>(); }
  bool held() { return object("taxi_body").get<RigidBody>()->is_kinematic(); }
  /// Speeding as the dashboard sees it: the vehicle's readout above the limit.
  void speed(float kmh) {
    stats().speed_limit = 35.0F;
    taxi->speed_kmh = kmh;
  }
  VehicleController* taxi = nullptr;
};

TEST_F(Warnings, ThePopupsStartClosedAndTheCountdownAtTwenty) {
  start();
  EXPECT_FALSE(shown("hud/fine_pop"));
  EXPECT_FALSE(shown("hud/fuel_pop"));
  EXPECT_FALSE(shown("hud/fl_btn"));
  EXPECT_FALSE(flags().time_start);
  EXPECT_EQ(flags().time_left, 20.0F);
}

TEST_F(Warnings, EachWarningFollowsItsFlag) {
  start();
  const struct {
    bool speeding, fuel, time;
  } cases[] = {{true, false, false}, {false, true, false}, {false, false, true}, {true, true, true}, {}};
  for (const auto& c : cases) {
    // Set after the dashboard's step, as the challenge clock does for the time.
    flags().is_over_speeding = c.speeding;
    flags().is_out_of_fuel = c.fuel;
    flags().is_out_of_time = c.time;
    warnings().on_after_frame();
    EXPECT_EQ(shown("hud/warn/speeding"), c.speeding);
    EXPECT_EQ(shown("hud/warn/low_fuel"), c.fuel);
    EXPECT_EQ(shown("hud/warn/low_time"), c.time);
  }
}

TEST_F(Warnings, TheCountdownRunsOnlyWhileSpeeding) {
  start();
  speed(50.0F);
  run(5.0);
  EXPECT_TRUE(flags().time_start);
  EXPECT_NEAR(flags().time_left, 15.0F, 0.05F);
  EXPECT_TRUE(shown("hud/warn/speeding"));
  speed(30.0F);
  frames(1);
  EXPECT_EQ(flags().time_left, 20.0F);
  EXPECT_FALSE(flags().time_start);
  EXPECT_FALSE(shown("hud/warn/speeding"));
}

TEST_F(Warnings, TwentySecondsOfSpeedingOpenTheFinePopup) {
  stats().current_gas = 1.0F;
  start();
  stats().current_earning = 100;
  speed(50.0F);
  run(19.9);
  EXPECT_FALSE(shown("hud/fine_pop"));
  run(0.2);
  EXPECT_TRUE(shown("hud/fine_pop"));
  EXPECT_TRUE(held());
  EXPECT_EQ(stats().current_earning, 100) << "opening charges nothing";
  run(5.0);
  EXPECT_TRUE(shown("hud/fine_pop")) << "the popup waits to be paid";

  warnings().show_fine();
  EXPECT_FALSE(shown("hud/fine_pop"));
  EXPECT_FALSE(held());
  EXPECT_EQ(flags().time_left, 20.0F);
  EXPECT_EQ(stats().current_earning, 50);
  EXPECT_EQ(text("hud/score"), "$ 50");

  speed(50.0F); // still too fast: another twenty seconds to the next fine
  run(19.9);
  EXPECT_FALSE(shown("hud/fine_pop"));
  run(0.2);
  EXPECT_TRUE(shown("hud/fine_pop"));
}

TEST_F(Warnings, BuyingFuelReleasesTheTaxiFillsTheTankAndCharges) {
  write(store(), keys::player_cash, 100);
  stats().current_gas = 0.1F;
  start();
  stats().fuel_cost = 20; // vehicle 2
  stats().current_earning = 30;
  warnings().show_fuel();
  EXPECT_TRUE(held());
  EXPECT_TRUE(shown("hud/fuel_pop"));
  EXPECT_FALSE(shown("hud/fl_btn"));
  warnings().get_fuel();
  EXPECT_FALSE(held());
  EXPECT_FALSE(shown("hud/fuel_pop"));
  EXPECT_EQ(stats().current_gas, 1.0F);
  EXPECT_EQ(object("hud/fuel").get<Slider>()->value(), 1.0F);
  EXPECT_EQ(text("hud/score"), "$ 20");
  EXPECT_EQ(label("hud/score").color, red);
  EXPECT_EQ(stats().current_earning, 10);
  EXPECT_EQ(read(store(), keys::player_cash), 80);
}

TEST_F(Warnings, ClosingTheFuelPopupWithoutBuyingReleasesTheTaxi) {
  stats().current_gas = 0.5F;
  start();
  warnings().show_fuel();
  warnings().cancel_fuel();
  EXPECT_FALSE(held());
  EXPECT_TRUE(shown("hud/fl_btn"));
  EXPECT_FALSE(shown("hud/fuel_pop"));
  EXPECT_EQ(stats().current_gas, 0.5F);
}

// While the fine waits to be paid the speeding countdown stands still, so
// closing the fuel popup meanwhile must not set the taxi free: it would speed
// for ever without a fine.
TEST_F(Warnings, TheFuelPopupReleasesOnlyItsOwnHold) {
  stats().current_gas = 1.0F;
  start();
  stats().current_earning = 100;
  speed(50.0F);
  run(20.1);
  ASSERT_TRUE(shown("hud/fine_pop"));
  for (const bool buy : {false, true}) {
    warnings().show_fuel();
    if (buy) {
      warnings().get_fuel();
    } else {
      warnings().cancel_fuel();
    }
    EXPECT_TRUE(held()) << (buy ? "get_fuel" : "cancel_fuel") << " let go of the fine's hold";
  }
  warnings().show_fine();
  EXPECT_FALSE(held());
  // And the fine's payment leaves an open fuel popup holding the taxi.
  speed(50.0F);
  run(20.1);
  ASSERT_TRUE(shown("hud/fine_pop"));
  warnings().show_fuel();
  warnings().show_fine();
  EXPECT_TRUE(held());
  warnings().cancel_fuel();
  EXPECT_FALSE(held());
}

// The holds of every pair of sources: the taxi goes again only when both let go.
TEST_F(Warnings, HoldsFromSeveralSourcesAddUp) {
  start();
  Object* taxi_body = &object("taxi_body");
  const HoldSource sources[] = {HoldSource::walk, HoldSource::stop_walk, HoldSource::fuel_pop,
                                HoldSource::fine_pop};
  for (const HoldSource first : sources) {
    for (const HoldSource second : sources) {
      hold_vehicle(process, taxi_body, first, true);
      hold_vehicle(process, taxi_body, second, true);
      hold_vehicle(process, taxi_body, first, false);
      EXPECT_EQ(held(), first != second);
      hold_vehicle(process, taxi_body, second, false);
      EXPECT_FALSE(held());
    }
  }
  // Another vehicle starts with no holds of the last one's.
  hold_vehicle(process, taxi_body, HoldSource::fine_pop, true);
  Object& other = process.world().create("other");
  other.add<RigidBody>();
  hold_vehicle(process, &other, HoldSource::walk, true);
  hold_vehicle(process, &other, HoldSource::walk, false);
  EXPECT_FALSE(other.get<RigidBody>()->is_kinematic());
  EXPECT_FALSE(record<vehicle_hold_record>().fine_pop);
}

} // namespace
} // namespace tav::game::testing
