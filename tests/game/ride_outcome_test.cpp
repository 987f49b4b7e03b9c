// Boarding, delivery, scoring and the level's result on the level manager.

#include "ride_scene.hpp"

#include "game/level/level_ledger.hpp"

#include <limits>
#include <map>
#include <set>

namespace tav::game::testing {
namespace {

// The helpers fill the store and the stats record first and call start() last, so scene 2 loads
// with these values already in place. Both outlive a scene load, so a test that starts several
// levels must set again whatever an earlier level changed.
class RideOutcome : public RideScene {
protected:
  void start_in(std::string_view mode) {
    store().set_string(keys::main_mode.name(), std::string(mode));
    stats().time_left = 500.0F; // a challenge clock far from its end
    start();
  }
  /// Career level `playing` with `newest` the newest open one, `stars` of its `target` held.
  void start_career(std::int32_t playing, std::int32_t newest, std::int32_t target, std::int32_t stars) {
    // The level gains stars only when `playing` equals `newest`: levels 1 and 1 with 6 of 7 stars
    // can complete, while level 1 with newest 3 is a replay and gains nothing.
    write(store(), keys::p_lvl_ca, playing);
    write(store(), keys::career_level, newest);
    stats().total_stars = target;
    stats().current_stars = stars;
    start_in("career");
  }
  /// Challenge `level` at driver rank `rank`, one delivery short of its target.
  void start_challenge(std::int32_t level, std::int32_t rank) {
    write(store(), keys::p_lvl_ch, level);
    write(store(), keys::player_license, rank);
    // Level 2 starts at 1 of 2 drops and level 1 at 0 of 1, so a single get_rew() reaches the
    // target.
    stats().total_drops = level;
    stats().current_drops = level - 1;
    start_in("challenge");
  }
  Text& score() { return label("hud/score"); }
  // Cash is read from the store, not from the stats. The fixture's constructor has already run the
  // first-run list, so an untouched balance is 100.
  int cash() { return read(store(), keys::player_cash); }
};

TEST_F(RideOutcome, BoardingReopensFreedStopsAndDrawsAWaitingDestination) {
  start_in("free");
  marker(1).status = "dummer"; // the stop just served
  marker(2).status = "";       // freed by an earlier delivery
  // Only this figure starts hidden. After the boarding both figures must be hidden while the
  // detector is on.
  object("stop_2/people").set_active(false);
  marker(3).status = "dropper";
  marker(4).status = "parked"; // a marker of no stop
  stats().total_seats = 3;

  manager().get_tar();
  // Stop 2 woke up and was the only waiting stop, so it is the destination.
  EXPECT_EQ(status(1), "dummer");
  EXPECT_EQ(status(2), "dropper");
  EXPECT_EQ(status(4), "parked");
  EXPECT_TRUE(shown("stop_2/detector"));
  EXPECT_FALSE(shown("stop_2/people"));
  EXPECT_FALSE(shown("stop_2/WomanA"));
  EXPECT_EQ(marker(2).icon->name, "home");
  EXPECT_EQ(marker(2).icon_color, green);
  EXPECT_EQ(marker(2).rebuilds(), 2U); // woken, then chosen
  EXPECT_TRUE(marker(2).shown());

  EXPECT_EQ(stats().seats_equiped, 1);
  EXPECT_EQ(text("hud/seats"), "1 / 3");
  EXPECT_EQ(score().text, "+$ 10");
  EXPECT_EQ(score().color, green);
  EXPECT_EQ(stats().current_earning, 10);
  EXPECT_EQ(text("hud/earns"), "$ 10");
  EXPECT_EQ(cash(), 100) << "the boarding bonus is the level's only";

  // run() turns seconds into frames at 60 a second: 114 frames here and 12 more below. The popup's
  // hide must therefore fall between 1.9 and 2.1 seconds.
  run(1.9);
  EXPECT_TRUE(shown("hud/score"));
  run(0.2);
  EXPECT_FALSE(shown("hud/score"));
}

TEST_F(RideOutcome, DestinationsAreDrawnUniformlyAmongWaitingStopsOnly) {
  start_in("free");
  std::map<int, int> drawn;
  for (int i = 0; i < 400; ++i) {
    // The statuses are set again each round because a boarding rewrites them. Stop 4 is already
    // the "dropper" before the draw, so the count below leaves it out.
    marker(1).status = "picker";
    marker(2).status = "dummer";
    marker(3).status = "picker";
    marker(4).status = "dropper";
    manager().get_tar();
    for (int stop = 1; stop <= 4; ++stop) {
      if (status(stop) == "dropper" && stop != 4) {
        ++drawn[stop];
      }
    }
  }
  // The size is checked before the counts because operator[] would itself insert a missing stop.
  // With two waiting stops, 400 draws give about 200 each with a standard deviation of 10, so a
  // bound of 150 practically never fails by chance.
  EXPECT_EQ(drawn.size(), 2U);
  EXPECT_GT(drawn[1], 150);
  EXPECT_GT(drawn[3], 150);
}

TEST_F(RideOutcome, ABoardingWithNoWaitingStopHasNoDestinationButCounts) {
  start_in("free");
  for (int stop = 1; stop <= 4; ++stop) {
    // With all four stops resting there is nothing to draw from. The call must still return, take
    // the seat and pay the bonus of 10, leaving one log line.
    marker(stop).status = "dummer";
  }
  manager().get_tar(); // would never end with a draw until a stop waits
  EXPECT_EQ(stats().seats_equiped, 1);
  EXPECT_EQ(stats().current_earning, 10);
  EXPECT_EQ(logged("no stop waits for a passenger"), 1U);
}

TEST_F(RideOutcome, TheFareIsFortyByTheMoodBandPlusTheDropsBefore) {
  // The expected fare is 40 / happiness in whole numbers plus the drops already made: 40 / 2 + 3 =
  // 23 and 40 / 5 + 1 = 9. Happiness 0 must not be divided by; it adds nothing, so six earlier
  // drops pay 6.
  const struct {
    std::int32_t happiness, drops_before, fare;
  } cases[] = {{2, 3, 23}, {1, 0, 40}, {4, 0, 10}, {5, 1, 9}, {8, 0, 5}, {20, 2, 4}, {0, 6, 6}};
  start_in("free");
  for (const auto& c : cases) {
    // Each delivery changes the drops, earnings and seats, so every case sets them again. Cash is
    // left to add up across the cases and is therefore compared as a difference.
    stats().current_happiness = c.happiness;
    stats().current_drops = c.drops_before;
    stats().current_earning = 0;
    stats().seats_equiped = 1;
    const int cash_before = cash();
    manager().get_rew();
    EXPECT_EQ(score().text, "+$ " + std::to_string(c.fare)) << "happiness " << c.happiness;
    EXPECT_EQ(score().color, green);
    EXPECT_EQ(stats().current_earning, c.fare);
    EXPECT_EQ(cash() - cash_before, c.fare);
    EXPECT_EQ(stats().seats_equiped, 0);
  }
}

TEST_F(RideOutcome, StoredIntegersAtTheirBoundsStayThereInsteadOfWrapping) {
  constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t least = std::numeric_limits<std::int32_t>::min();
  store().set_int(keys::player_cash.name(), most);
  store().set_int(keys::player_stars.name(), most);
  store().set_int(keys::p_lvl_ca.name(), most);
  store().set_int(keys::career_level.name(), most);
  stats().total_stars = most;
  start_in("career");
  stats().current_stars = 0;
  manager().get_rew(); // a fare, stars, and the newest level completed
  // The fare comes on top of a balance already at the largest 32-bit value, so the sum has to stop
  // at the bound.
  EXPECT_EQ(cash(), most);
  EXPECT_EQ(store().get_int(keys::player_stars.name()), most);
  EXPECT_EQ(store().get_int(keys::career_level.name()), most);

  // At the lower bound the charges push the other way: neither the fine of 500 nor the refuel of
  // 30 may carry the balance past the smallest value.
  store().set_int(keys::player_cash.name(), least);
  stats().fine_cost = 500;
  manager().set_fine();
  EXPECT_EQ(cash(), least);
  stats().fuel_cost = 30;
  manager().set_fuel();
  EXPECT_EQ(cash(), least);
}

TEST_F(RideOutcome, ADeliveryReopensTheRestedStopsKeepingTheirColour) {
  start_in("free");
  marker(1).status = "dummer";
  marker(1).icon_color = green;
  // The detector and the figure are hidden first, so that finding them shown below proves the
  // delivery turned them on.
  object("stop_1/detector").set_active(false);
  object("stop_1/WomanA").set_active(false);
  marker(2).status = "";
  manager().get_rew();
  EXPECT_EQ(status(1), "picker");
  EXPECT_TRUE(shown("stop_1/detector"));
  EXPECT_TRUE(shown("stop_1/WomanA"));
  EXPECT_EQ(marker(1).icon->name, "indicator");
  EXPECT_EQ(marker(1).icon_color, green);
  EXPECT_EQ(status(2), "") << "a freed stop waits for the next boarding";
  EXPECT_EQ(stats().current_drops, 1);
  EXPECT_EQ(text("hud/drops"), "1");
}

TEST_F(RideOutcome, FreeRidePaysButNeverCompletes) {
  start_in("free");
  for (int i = 0; i < 30; ++i) {
    // The loop delivers without boarding in between, as get_rew() does not need a get_tar() before
    // it. Thirty drops show that free ride has no target to reach.
    manager().get_rew();
  }
  EXPECT_EQ(stats().current_drops, 30);
  EXPECT_FALSE(shown("hud/game_com"));
  EXPECT_EQ(ad_calls("onlevelcompletenew"), 0U);
}

TEST_F(RideOutcome, TheNewestCareerLevelGainsStarsAndCompletes) {
  start_career(1, 1, 7, 6);
  stats().current_earning = 30;
  stats().current_drops = 2;
  stats().current_happiness = 1;
  manager().get_rew();
  // The gain is drawn at random, so the test reads it back from the record and builds the later
  // expectations from it.
  const std::int32_t gain = record<game_manager_record>().s;
  EXPECT_TRUE(gain == 1 || gain == 2) << gain;
  // The panel says what the level won: the stars and the earnings with this fare (40 + 2).
  EXPECT_EQ(text("hud/game_com/com_what"), "Stars won: " + std::to_string(gain) + "    Earned: $ 72");
  EXPECT_EQ(read(store(), keys::player_stars), gain);
  // Six stars plus a gain of 2 would make 8, yet the label stops at the target, so it reads the
  // same for either gain.
  EXPECT_EQ(text("hud/m_stars"), "7 / 7");
  EXPECT_TRUE(shown("hud/game_com"));
  EXPECT_EQ(ad_calls("onlevelcompletenew"), 1U);
  EXPECT_EQ(read(store(), keys::career_level), 2);
  // Completion slows the clock to a thousandth of its speed. A run() after this point no longer
  // covers the seconds it is given.
  EXPECT_FLOAT_EQ(process.clock().time_scale(), 0.001F);
  EXPECT_EQ(stats().current_drops, 3);
}

TEST_F(RideOutcome, CareerStarsShowAfterEveryPopupOnceGained) {
  // Sixty deliveries gain at most 60 * 6 = 360 stars, so a target of 1000 keeps the level from
  // completing during the loop.
  start_career(3, 3, 1000, 0);
  std::set<std::int32_t> gains;
  for (int i = 0; i < 60; ++i) {
    manager().get_rew();
    gains.insert(record<game_manager_record>().s);
  }
  // Level 3 gains 3 to 6 stars a delivery, where level 1 gains 1 or 2. Sixty draws make it all but
  // certain that both ends of the range turn up.
  EXPECT_EQ(*gains.begin(), 3);
  EXPECT_EQ(*gains.rbegin(), 6);
  EXPECT_EQ(text("hud/m_stars"), std::to_string(stats().current_stars) + " / 1000");

  manager().get_tar(); // a boarding popup, after a star gain
  // The two popups follow one another: the score hides after about 2 seconds, then the star label
  // shows the last gain for about 2 more. The boarding itself gains no stars; it shows the value
  // kept in the record.
  run(2.05);
  EXPECT_FALSE(shown("hud/score"));
  EXPECT_TRUE(shown("hud/staar"));
  EXPECT_EQ(text("hud/staar"), std::to_string(record<game_manager_record>().s));
  EXPECT_EQ(label("hud/staar").color, green);
  run(2.05);
  EXPECT_FALSE(shown("hud/staar"));
}

TEST_F(RideOutcome, AReplayedCareerLevelGainsNothing) {
  start_career(1, 3, 7, 6);
  for (int i = 0; i < 3; ++i) {
    manager().get_rew();
    // A replay shows the target as already held, although the stats were set to 6 of 7.
    EXPECT_EQ(text("hud/m_stars"), "7 / 7");
  }
  EXPECT_EQ(read(store(), keys::player_stars), 0);
  EXPECT_EQ(record<game_manager_record>().s, 0);
  EXPECT_FALSE(shown("hud/game_com"));
  run(3.1);
  EXPECT_FALSE(shown("hud/staar"));
}

TEST_F(RideOutcome, AChallengeWonAtItsOwnRankRaisesTheRankUpToFourteen) {
  // Winning level 2 at rank 2 raises the rank to 3, at rank 5 it changes nothing, and at rank 14
  // there is no higher rank to reach.
  const struct { std::int32_t level, rank, rank_after; } cases[] = {{2, 2, 3}, {2, 5, 5}, {14, 14, 14}};
  for (const auto& c : cases) {
    // Each start rebuilds the scene with a hidden panel and restores the full speed that the
    // previous win took away. The ad calls belong to the process and add up to 3 over the cases.
    start_challenge(c.level, c.rank);
    EXPECT_FALSE(shown("hud/game_com"));
    manager().get_rew();
    EXPECT_EQ(text("hud/drops"), std::to_string(c.level) + " / " + std::to_string(c.level));
    EXPECT_TRUE(shown("hud/game_com")) << "level " << c.level;
    EXPECT_EQ(read(store(), keys::player_license), c.rank_after)
        << "level " << c.level << " at rank " << c.rank;
    EXPECT_FLOAT_EQ(process.clock().time_scale(), 0.001F);
  }
  EXPECT_EQ(ad_calls("onlevelcompletenew"), 3U);
}

TEST_F(RideOutcome, TheFailureTestByModeEarningsAndMood) {
  constexpr const char* broke = "Your earnings fell below $ 0";
  constexpr const char* unhappy = "Your passenger was too unhappy";
  // The mood limit depends on the mode: a career level passes at 4 and fails at 5, a challenge
  // passes at 2 and fails at 4, and free ride ignores even 20. Earnings fail only below 0 and are
  // tested first, so the challenge with -5 and mood 8 reports the earnings.
  const struct {
    const char* mode;
    std::int32_t earnings, happiness;
    bool fails;
    const char* why;    ///< the failed panel's line: the first rule that holds
    const char* ledger; ///< the same reason as the level's ledger keeps it
  } cases[] = {
      {"free", -1, 1, true, broke, "earnings below 0"},
      {"free", 0, 20, false, "", ""},
      {"career", 50, 4, false, "", ""},
      {"career", 50, 5, true, unhappy, "passengers unhappy"},
      {"career", 50, 8, true, unhappy, "passengers unhappy"},
      {"career", 50, 20, true, unhappy, "passengers unhappy"},
      {"challenge", 50, 2, false, "", ""},
      {"challenge", 50, 4, true, unhappy, "passengers unhappy"},
      {"challenge", 50, 20, true, unhappy, "passengers unhappy"},
      {"challenge", -5, 8, true, broke, "earnings below 0"},
      {"career", 0, 1, false, "", ""},
  };
  for (const auto& c : cases) {
    // The ad calls add up over the cases, so each case compares the count with the one before it.
    const std::size_t calls_before = ad_calls("onlevelFailnew");
    start_in(c.mode);
    stats().current_earning = c.earnings;
    manager().check(c.earnings, c.happiness);
    const bool failed = shown("hud/game_fail");
    EXPECT_EQ(failed, c.fails) << c.mode << " earnings " << c.earnings << " happiness " << c.happiness;
    EXPECT_EQ(text("hud/game_fail/fail_why"), c.why) << c.mode << " earnings " << c.earnings;
    // Several failing conditions still fail the level once.
    EXPECT_EQ(ad_calls("onlevelFailnew") - calls_before, c.fails ? 1U : 0U) << c.mode;
    EXPECT_EQ(record<level_ledger_record>().result, c.fails ? "failed" : "") << c.mode;
    EXPECT_EQ(record<level_ledger_record>().why, c.ledger) << c.mode;
    if (failed) {
      EXPECT_FLOAT_EQ(process.clock().time_scale(), 0.001F);
      EXPECT_EQ(stats().current_earning, 0);
      EXPECT_EQ(text("hud/earns"), "$ 0");
    }
  }
}

TEST_F(RideOutcome, AShownResultIsFinal) {
  start_challenge(1, 1);
  manager().get_rew(); // completes the level
  ASSERT_TRUE(shown("hud/game_com"));
  // A fine paid after completion, its popup hidden at full speed for brevity.
  process.clock().set_time_scale(1.0F);
  stats().current_earning = 5;
  manager().set_fine();
  // This guards the premise: unless the fine really took the earnings below 0, the checks after it
  // would prove nothing.
  ASSERT_LT(stats().current_earning, 0);
  // The popup's hide at about 3 seconds runs the failure test on the negative earnings. The direct
  // check() below then tries again with a failing mood as well.
  run(3.1);
  EXPECT_FALSE(shown("hud/score"));
  stats().current_happiness = 20;
  manager().check(stats().current_earning, stats().current_happiness);
  EXPECT_FALSE(shown("hud/game_fail"));
  EXPECT_EQ(ad_calls("onlevelFailnew"), 0U);

  // A new level can fail again. Its two checks must add one ad call in all, to a count still at 0.
  start_in("career");
  manager().check(-1, 5);
  manager().check(-1, 5);
  EXPECT_EQ(ad_calls("onlevelFailnew"), 1U) << "a failed level fails once";
}

// A delivery walk that ends after the level failed (a crash, or the
// challenge clock) would have completed it: the result stays failed, and
// nothing is paid, counted or raised for the level.
TEST_F(RideOutcome, AFailedLevelIsNotCompletedAfterAll) {
  struct Case {
    const char* mode;
    bool clock_runs_out; ///< the challenge clock fails it, else a crash into the failing band
  };
  for (const Case c : {Case{"career", false}, Case{"challenge", false}, Case{"challenge", true}}) {
    SCOPED_TRACE(std::string(c.mode) + (c.clock_runs_out ? " timed out" : " crashed"));
    // The keys of both modes are set in every round, so a wrongly completed career level or
    // challenge would show as a raised level or rank below.
    store().set_int(keys::p_lvl_ca.name(), 1);
    store().set_int(keys::career_level.name(), 1);
    store().set_int(keys::p_lvl_ch.name(), 1);
    store().set_int(keys::player_license.name(), 1);
    store().set_int(keys::player_stars.name(), 6);
    stats().total_stars = 7;
    // With 6 of 7 stars and 0 of 1 drops, the next delivery would complete the level in either
    // mode if it had not failed.
    stats().current_stars = 6;
    stats().total_drops = 1;
    stats().current_drops = 0;
    start_in(c.mode);
    if (c.clock_runs_out) {
      // Set after the start, which puts the clock at 500. One frame takes about 0.017 seconds,
      // more than the 0.01 left, so two frames are enough to run out.
      stats().time_left = 0.01F;
      frames(2);
    } else {
      // Mood 8 lies in the failing band of both the career and the challenge.
      stats().current_happiness = 8;
      manager().cancel(); // the boarding popup's hide runs the failure test
    }
    ASSERT_TRUE(shown("hud/game_fail"));
    const int cash_then = cash();
    manager().get_rew(); // the walk that was under way ends
    EXPECT_FALSE(shown("hud/game_com"));
    EXPECT_TRUE(shown("hud/game_fail"));
    EXPECT_EQ(ad_calls("onlevelcompletenew"), 0U);
    EXPECT_EQ(store().get_int(keys::career_level.name()), 1);
    EXPECT_EQ(store().get_int(keys::player_license.name()), 1);
    EXPECT_EQ(store().get_int(keys::player_stars.name()), 6);
    EXPECT_EQ(cash(), cash_then);
    EXPECT_EQ(stats().current_drops, 0);
    // The completion test is also called directly, since it must respect the failed result without
    // relying on get_rew() to stop first.
    manager().set_score();
    EXPECT_FALSE(shown("hud/game_com"));
  }
}

// A completed level cannot be failed, nor paid again, by walks that end later.
TEST_F(RideOutcome, ACompletedLevelPaysNoMoreWalks) {
  store().set_int(keys::p_lvl_ch.name(), 1);
  store().set_int(keys::player_license.name(), 1);
  stats().total_drops = 1;
  stats().current_drops = 0;
  start_in("challenge");
  manager().get_rew();
  ASSERT_TRUE(shown("hud/game_com"));
  const int cash_then = cash();
  const int earned = stats().current_earning;
  manager().get_tar();
  manager().get_rew();
  EXPECT_EQ(cash(), cash_then);
  EXPECT_EQ(stats().current_earning, earned);
  // The rank went from 1 to 2 with the first delivery; a second completion would have made it 3.
  EXPECT_EQ(store().get_int(keys::player_license.name()), 2);
  EXPECT_EQ(ad_calls("onlevelcompletenew"), 1U);
}

// The level's ledger: each step writes down what it did, a new level starts
// it afresh, and a walk or a charge after the result changes nothing.
TEST_F(RideOutcome, TheLedgerWritesDownEveryStepOfTheLevelUntilItsResult) {
  auto& ledger = record<level_ledger_record>();
  // The record lives in the process globals, so the reference stays usable across the load. The
  // leftover 9 makes the zero below proof of a reset.
  ledger.deliveries = 9; // left from the level before
  store().set_int("p_lvl_ch", 2);
  store().set_int("player_license", 2);
  stats().total_drops = 2;
  stats().current_drops = 0;
  start_in("challenge");
  EXPECT_EQ(ledger.deliveries, 0);
  EXPECT_EQ(ledger.result, "");
  stats().current_happiness = 1;
  stats().fuel_cost = 30;
  manager().get_tar();
  manager().set_fine();
  manager().set_fuel();
  manager().get_rew();
  const std::int32_t first_fare = ledger.fares;
  EXPECT_GT(first_fare, 0);
  manager().get_tar();
  manager().get_rew(); // the second drop completes the level
  ASSERT_TRUE(shown("hud/game_com"));
  EXPECT_EQ(ledger.result, "complete");
  EXPECT_EQ(ledger.boardings, 2);
  EXPECT_EQ(ledger.deliveries, 2);
  // Two boardings at 10 each; the bonuses are kept apart from the fares.
  EXPECT_EQ(ledger.bonuses, 20);
  EXPECT_GT(ledger.fares, first_fare);
  EXPECT_EQ(ledger.fines, 1);
  EXPECT_EQ(ledger.fines_paid, stats().fine_cost); // the rank's fine
  EXPECT_EQ(ledger.refuels, 1);
  EXPECT_EQ(ledger.fuel_paid, 30);
  EXPECT_EQ(ledger.stars, 0); // a challenge gains none
  EXPECT_GE(ledger.ended, ledger.started);
  EXPECT_EQ(ledger.why, "");
  // This must be a copy: `ledger` refers to the live record and would always equal itself.
  const level_ledger_record done = ledger;
  manager().get_tar();
  manager().get_rew();
  EXPECT_EQ(ledger.deliveries, done.deliveries);
  EXPECT_EQ(ledger.boardings, done.boardings);
}

TEST_F(RideOutcome, AChallengeCompletedBeforeTheClockRunsOutDoesNotTimeOut) {
  write(store(), keys::p_lvl_ch, 1);
  stats().total_drops = 1;
  stats().current_drops = 0;
  write(store(), keys::main_mode, GameMode::challenge);
  stats().time_left = 1.0F;
  start();
  // The drop completes the level before another frame can run the clock out. At the slowed scale
  // 120 frames pass only about 2 * 0.001 = 0.002 seconds, still more than the 0.00001 left, so the
  // clock does go below 0.
  stats().time_left = 0.00001F;
  manager().get_rew();
  frames(120);
  ASSERT_LT(stats().time_left, 0.0F);
  EXPECT_FALSE(shown("hud/game_fail"));
  EXPECT_EQ(ad_calls("onlevelFailnew"), 0U);
}

TEST_F(RideOutcome, TheSpeedingFineComesOffEarningsAndCash) {
  const struct {
    std::int32_t rank, earnings;
    // Rank 1 pays 50, so earnings of 100 leave 50 and pass, while 20 leave -30 and fail. The rank
    // 3 and 14 cases need only a fine of at most 40 and one above 0.
    bool fails;
  } cases[] = {{1, 100, false}, {1, 20, true}, {1, 5, true}, {3, 40, false}, {14, 0, true}};
  for (const auto& c : cases) {
    write(store(), keys::player_license, c.rank);
    write(store(), keys::player_cash, 100);
    start_in("free");
    stats().current_earning = c.earnings;
    manager().set_fine();
    const std::int32_t fine = stats().fine_cost;
    EXPECT_EQ(score().text, "$ " + std::to_string(fine));
    EXPECT_EQ(score().color, red);
    EXPECT_EQ(text("hud/cost"), "$ " + std::to_string(fine));
    EXPECT_EQ(stats().current_earning, c.earnings - fine);
    EXPECT_EQ(cash(), 100 - fine);
    // Below 0 the label warns in red until the check fails the level.
    EXPECT_EQ(label("hud/earns").color == white, c.earnings - fine >= 0) << "earnings " << c.earnings;
    // The popup stays for about 3 seconds and the failure test runs only as it hides. Until then
    // the level goes on even with earnings below 0.
    run(2.9);
    EXPECT_TRUE(shown("hud/score"));
    EXPECT_FALSE(shown("hud/game_fail"));
    run(0.2);
    EXPECT_FALSE(shown("hud/score"));
    EXPECT_EQ(shown("hud/game_fail"), c.fails) << "rank " << c.rank << " earnings " << c.earnings;
    if (c.fails) {
      EXPECT_EQ(text("hud/earns"), "$ 0");
      EXPECT_EQ(label("hud/earns").color, white);
      EXPECT_EQ(text("hud/game_fail/fail_why"), "Your earnings fell below $ 0");
    }
  }
  write(store(), keys::player_license, 1);
  start_in("free");
  manager().set_fine();
  EXPECT_EQ(stats().fine_cost, 50);
  EXPECT_EQ(text("hud/lic"), "Newbie");
}

TEST_F(RideOutcome, ARefuelChargesTheVehiclesPriceAndFillsTheTank) {
  write(store(), keys::player_cash, 10);
  start_in("free");
  stats().fuel_cost = 35; // vehicle 5
  stats().current_gas = 0.1F;
  stats().current_earning = 50;
  manager().set_fuel();
  EXPECT_EQ(score().text, "$ 35");
  EXPECT_EQ(score().color, red);
  EXPECT_EQ(text("hud/f_cost"), "$ 35");
  EXPECT_EQ(stats().current_earning, 15);
  EXPECT_EQ(cash(), -25) << "stored cash is not checked";
  EXPECT_EQ(stats().current_gas, 1.0F);
  // The earnings of 15 pass the failure test when the popup hides, although the stored cash is
  // already below 0.
  run(3.1);
  EXPECT_FALSE(shown("hud/game_fail"));
}

} // namespace
} // namespace tav::game::testing
