#include "level_fixture.hpp"

#include "game/level/level_ledger.hpp"
#include "game/level/warning_manager_record.hpp"
#include "game/menu/ui_manager_record.hpp"

namespace tav::game::testing {
namespace {

class ChallengeClock : public LevelFixture {
protected:
  void start_challenge(float seconds) {
    write(store(), keys::main_mode, GameMode::challenge);
    record<ui_manager_record>().ttv = seconds;
    start_level();
  }
  bool out_of_time() { return record<warning_manager_record>().is_out_of_time; }
};

TEST_F(ChallengeClock, ShowsWholeSecondsFromTheFirstFrame) {
  start_challenge(780.0F);
  // The first frame writes 780 and the clock of the same frame takes a frame off.
  EXPECT_EQ(text("hud/timer/m_time"), "779");
  EXPECT_TRUE(shown("hud/timer"));
  EXPECT_FALSE(shown("hud/stars"));
  frames(61);
  EXPECT_EQ(text("hud/timer/m_time"), "778");
  EXPECT_FALSE(out_of_time());
}

TEST_F(ChallengeClock, LowTimeWarningTurnsOnBelowFifteenSeconds) {
  start_challenge(15.04F);
  frames(1); // 15.007 left
  EXPECT_FALSE(out_of_time());
  frames(1); // 14.99 left
  EXPECT_TRUE(out_of_time());
}

// The warning shows from the very frame the clock is below 15, and hides in
// the frame it is back above, though the clock is stepped after the warnings
// were made.
TEST_F(ChallengeClock, TheLowTimeWarningFollowsTheClockInTheSameFrame) {
  start_challenge(15.04F);
  frames(1);
  EXPECT_FALSE(shown("hud/warn/low_time"));
  frames(1);
  EXPECT_TRUE(shown("hud/warn/low_time"));
  stats().time_left = 20.0F;
  frames(1);
  EXPECT_FALSE(shown("hud/warn/low_time"));
}

TEST_F(ChallengeClock, TimeOutFailsTheLevelWithOneAdCall) {
  start_challenge(0.05F);
  EXPECT_FALSE(shown("hud/game_fail"));
  frames(3);
  ASSERT_LT(stats().time_left, 0.0F);
  EXPECT_TRUE(shown("hud/game_fail"));
  EXPECT_FLOAT_EQ(process.clock().time_scale(), 0.001F);
  EXPECT_EQ(ad_calls("onlevelFailnew"), 1U);
  EXPECT_EQ(text("hud/timer/m_time"), "0"); // cut towards zero
  EXPECT_EQ(text("hud/game_fail/fail_why"), "Time is up");
  const auto& ledger = record<level_ledger_record>();
  EXPECT_EQ(ledger.result, "failed");
  EXPECT_EQ(ledger.why, "out of time");
  const double ended = ledger.ended;

  const float after_time_out = stats().time_left;
  frames(300);
  EXPECT_EQ(ledger.ended, ended);               // the result came once
  EXPECT_LT(stats().time_left, after_time_out); // still running, slowed
  EXPECT_TRUE(shown("hud/game_fail"));
  EXPECT_EQ(ad_calls("onlevelFailnew"), 1U);
  EXPECT_TRUE(out_of_time());
}

TEST_F(ChallengeClock, MenuAfterATimeOutRunsAtFullSpeed) {
  start_challenge(0.05F);
  frames(3);
  ASSERT_FLOAT_EQ(process.clock().time_scale(), 0.001F);
  start_scene(content::menu_scene);
  EXPECT_FLOAT_EQ(process.clock().time_scale(), 1.0F);
}

TEST_F(ChallengeClock, OnlyRunsWhileTheStoredModeIsChallenge) {
  write(store(), keys::main_mode, GameMode::career);
  record<ui_manager_record>().ttv = 100.0F;
  start_level();
  frames(120);
  EXPECT_EQ(stats().time_left, 100.0F);
  EXPECT_EQ(text("hud/timer/m_time"), "100");
  EXPECT_FALSE(shown("hud/timer"));

  // The mode is read every frame, not once.
  write(store(), keys::main_mode, GameMode::challenge);
  frames(1);
  EXPECT_LT(stats().time_left, 100.0F);
}

} // namespace
} // namespace tav::game::testing
