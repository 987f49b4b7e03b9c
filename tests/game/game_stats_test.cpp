/*
 * Checks what a level start does to the process-wide stats: which values come from the stored
 * vehicle, which start over and which carry on. The table calls availble_seats on a bare record;
 * the other tests write the store and the record first, then start the level and read the record
 * and the HUD's texts. The record outlives a level, so a test can start two in a row and see what
 * the first leaves behind.
 */
#include "level_fixture.hpp"

#include "game/menu/ui_manager_record.hpp"

namespace tav::game::testing {
namespace {

// The expected values after the call; 99 stands for a field left untouched.
struct VehicleCase {
  std::int32_t vehicle;
  std::int32_t seats;
  std::int32_t fuel_cost;
  float speed_limit;
};

class VehicleTable : public ::testing::TestWithParam<VehicleCase> {};

TEST_P(VehicleTable, GivesSeatsFuelPriceAndSpeedLimit) {
  const VehicleCase c = GetParam();
  game_stats_record stats;
  stats.total_seats = 99;
  stats.fuel_cost = 99;
  stats.speed_limit = 99.0F;
  // True only for a known vehicle. Comparing with 99 works because the real vehicles have 2 to 6
  // seats.
  EXPECT_EQ(availble_seats(stats, c.vehicle), c.seats != 99);
  EXPECT_EQ(stats.total_seats, c.seats);
  EXPECT_EQ(stats.fuel_cost, c.fuel_cost);
  EXPECT_EQ(stats.speed_limit, c.speed_limit);
}

// A number outside 1 to 5 keeps whatever the previous level had (99 here).
INSTANTIATE_TEST_SUITE_P(AllVehiclesAndOutOfRange, VehicleTable,
                         ::testing::Values(VehicleCase{1, 2, 15, 35.0F}, VehicleCase{2, 3, 20, 50.0F},
                                           VehicleCase{3, 4, 25, 65.0F}, VehicleCase{4, 5, 30, 80.0F},
                                           VehicleCase{5, 6, 35, 100.0F}, VehicleCase{0, 99, 99, 99.0F},
                                           VehicleCase{6, 99, 99, 99.0F}, VehicleCase{-1, 99, 99, 99.0F}));

using LevelStats = LevelFixture;

TEST_F(LevelStats, ChallengeTimeSurvivesCreationAndPerLevelValuesStartOver) {
  write(store(), keys::main_mode, GameMode::challenge);
  record<ui_manager_record>().ttv = 780.0F;
  stats().time_left = 780.0F;
  stats().total_drops = 3;
  stats().seats_equiped = 2;
  stats().current_earning = 55;
  stats().current_happiness = 8;
  stats().current_drops = 4;
  stats().total_stars = 21;
  stats().current_gas = 0.6F;

  ASSERT_TRUE(process.scenes().load(content::level_scene));
  // A full frame would also run the challenge clock, and the 780 checked below would already be a
  // little less.
  process.scenes().apply_pending(process); // creation steps only, no frame yet

  EXPECT_EQ(stats().time_left, 780.0F);
  EXPECT_EQ(stats().seats_equiped, 0);
  EXPECT_EQ(stats().current_earning, 0);
  EXPECT_EQ(stats().current_happiness, 1);
  EXPECT_EQ(stats().current_drops, 0);
  // Not the creation's business: targets and fuel carry on.
  EXPECT_EQ(stats().total_drops, 3);
  EXPECT_EQ(stats().total_stars, 21);
  EXPECT_EQ(stats().current_gas, 0.6F);
}

TEST_F(LevelStats, StoredVehicleFourStartsWithItsSeatsPriceAndLimit) {
  write(store(), keys::player_auto, 4);
  start_level();
  EXPECT_EQ(stats().total_seats, 5);
  EXPECT_EQ(stats().fuel_cost, 30);
  EXPECT_EQ(stats().speed_limit, 80.0F);
  EXPECT_EQ(text("hud/seats"), "0 / 5");
  EXPECT_EQ(text("hud/f_cost"), "$ 30");
  EXPECT_EQ(text("hud/s_limit"), "80 Km/h");
}

// Vehicle 2 fills the record with 3, 20 and 50; the unknown 9 then leaves these in place and is
// logged once.
TEST_F(LevelStats, UnknownStoredVehicleKeepsThePreviousLevelsValues) {
  write(store(), keys::player_auto, 2);
  start_level();
  write(store(), keys::player_auto, 9);
  start_level();
  EXPECT_EQ(stats().total_seats, 3);
  EXPECT_EQ(stats().fuel_cost, 20);
  EXPECT_EQ(stats().speed_limit, 50.0F);
  EXPECT_EQ(logged_lines("game_stats: stored \"player_auto\" is 9, not one of the vehicles 1 to 5; seats, "
                         "fuel price and speed limit stay as they were"),
            1U);
}

// Unlike an unknown number, an absent key is not logged, and the seats stay at 0.
TEST_F(LevelStats, MissingStoredVehicleIsNoError) {
  store().erase(keys::player_auto.name());
  start_level();
  EXPECT_EQ(stats().total_seats, 0);
  EXPECT_FALSE(logged("player_auto"));
}

TEST_F(LevelStats, DropsOfAnEarlierLevelDoNotCarryOver) {
  start_level();
  stats().current_drops = 6;
  start_level();
  EXPECT_EQ(stats().current_drops, 0);
  EXPECT_EQ(text("hud/drops"), "0");
}

} // namespace
} // namespace tav::game::testing
