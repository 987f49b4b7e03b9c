/*
 * Checks what a starting level makes of the stored rank, mode, sound, steering and lighting
 * values, and how it reacts when the process goes to the background. Most tests write the store or
 * the run's stats first and only then call start_level, because the level picks the values up
 * while it starts. The steering test works the other way round: it changes the store in a running
 * level and calls the manager's method by name. Results are read back from the labels and panels
 * under "hud", the master volume, the clock, the driving input and the log.
 */
#include "level_fixture.hpp"

#include "game/level/game_manager.hpp"
#include "game/level/game_manager_record.hpp"
#include "platform/vehicle.hpp"

#include <optional>
#include <string>

namespace tav::game::testing {
namespace {

// [SECTION] driver ranks

struct RankCase {
  std::optional<std::int32_t> license; // nullopt: no stored rank
  const char* name;
  const char* fine_label;
  bool reported; // one log line for a rank without a row
};

class DriverRanks : public LevelFixture, public ::testing::WithParamInterface<RankCase> {};

TEST_P(DriverRanks, NameTheRankAndSetItsFine) {
  const RankCase c = GetParam();
  stats().fine_cost = 99; // what an earlier rank left
  if (c.license) {
    write(store(), keys::player_license, *c.license);
  } else {
    // The fixture has already prepared a first-run store, so the case without a rank has to erase
    // the key rather than just leave it unwritten.
    store().erase(keys::player_license.name());
  }
  start_level();
  EXPECT_EQ(text("hud/lic"), c.name);
  EXPECT_EQ(text("hud/cost"), c.fine_label);
  // Counts the quoted key over the whole log, so a second message about the rank fails the case
  // too. A missing rank expects 0: it reads "Newbie" like 0, 15 and -3 do, but silently.
  EXPECT_EQ(logged_lines("\"player_license\""), c.reported ? 1U : 0U);
  if (c.reported) {
    EXPECT_TRUE(
        logged("game_manager: stored \"player_license\" is " + std::to_string(*c.license) +
               ", not one of the ranks 1 to 14; the rank reads \"Newbie\" and the fine stays as it was"));
  }
}

// Ranks without a row read "Newbie" and keep the fine the run had.
INSTANTIATE_TEST_SUITE_P(
    Table, DriverRanks,
    ::testing::Values(RankCase{1, "Newbie", "$ 50", false}, RankCase{3, "Rookie", "$ 40", false},
                      RankCase{9, "Seasoned", "$ 10", false}, RankCase{14, "Expert", "$ 1", false},
                      RankCase{0, "Newbie", "$ 99", true}, RankCase{15, "Newbie", "$ 99", true},
                      RankCase{-3, "Newbie", "$ 99", true}, RankCase{std::nullopt, "Newbie", "$ 99", false}));

// [SECTION] head-up display

using Hud = LevelFixture;

TEST_F(Hud, FreeRideShowsPlainCountersAndNoModePanels) {
  stats().current_drops = 5; // reset by the level's creation
  stats().current_stars = 4;
  stats().total_stars = 15;
  start_level();
  EXPECT_EQ(text("hud/seats"), "0 / 2");
  EXPECT_EQ(text("hud/drops"), "0");
  EXPECT_EQ(text("hud/earns"), "$ 0");
  // Unlike the drops, the stars set above survive the level's creation. The label can be read
  // although its parent "hud/stars" is hidden, because text() looks only at the object it finds.
  EXPECT_EQ(text("hud/stars/m_stars"), "4 / 15");
  EXPECT_EQ(text("hud/f_cost"), "$ 15");
  EXPECT_EQ(text("hud/s_limit"), "35 Km/h");
  for (const char* hidden : {"hud/score", "hud/staar", "hud/stars", "hud/timer", "hud/game_com",
                             "hud/game_fail", "hud/panel_handler/game_paused"}) {
    // shown() reads the object's own active flag, so a panel that is hidden merely through an
    // inactive parent would fail here.
    EXPECT_FALSE(shown(hidden)) << hidden;
  }
}

// The target comes from total_drops in the stats, which the level's creation leaves alone, while
// the count before the slash starts at 0.
TEST_F(Hud, ChallengeShowsDropsAgainstTheTarget) {
  write(store(), keys::main_mode, GameMode::challenge);
  stats().total_drops = 3;
  start_level();
  EXPECT_EQ(text("hud/drops"), "0 / 3");
}

// [SECTION] sound and steering

struct SoundCase {
  const char* sound;
  float volume; // starting at 0.3
};

class Sound : public LevelFixture, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(Sound, SetsTheMasterVolumeOnlyForOnAndOff) {
  // 0.3 is neither of the two volumes the setting can produce, so a value that is left alone can
  // be told from one that is applied.
  process.audio().set_master_volume(0.3F);
  store().set_string(keys::sound.name(), GetParam().sound);
  start_level();
  EXPECT_FLOAT_EQ(process.audio().master_volume(), GetParam().volume);
}

// "OFF" keeps 0.3 because the comparison is case-sensitive.
INSTANTIATE_TEST_SUITE_P(Values, Sound,
                         ::testing::Values(SoundCase{"on", 1.0F}, SoundCase{"off", 0.0F}, SoundCase{"", 0.3F},
                                           SoundCase{"OFF", 0.3F}));

struct ControlsCase {
  const char* controls;
  bool tilt;
  bool wheel;
};

class Controls : public LevelFixture, public ::testing::WithParamInterface<ControlsCase> {};

TEST_P(Controls, SetTheSteeringOfTheDrivingControls) {
  // The level has to run first: it creates the driving controls and the manager that is reached
  // through Static below.
  start_level();
  auto* driving = object("driving_controls").get<DrivingControls>();
  ASSERT_NE(driving, nullptr);
  // Both on first, so that every change shows.
  driving->input = {true, true};
  store().set_string(keys::controls.name(), GetParam().controls);
  ASSERT_TRUE(record<game_manager_record>().Static->call("set_controls"));
  EXPECT_EQ(driving->input.steer_by_tilt, GetParam().tilt);
  EXPECT_EQ(driving->input.steer_by_wheel, GetParam().wheel);
}

// A row with both flags true means that nothing was changed. "wheel" is therefore not a setting
// that turns the wheel on, just another value outside the list.
INSTANTIATE_TEST_SUITE_P(Values, Controls,
                         ::testing::Values(ControlsCase{"arrows", false, false},
                                           ControlsCase{"tilt", true, false}, ControlsCase{"", true, true},
                                           ControlsCase{"wheel", true, true}));

// [SECTION] stored values outside their lists

struct UnlistedCase {
  const char* key;
  StoredValue value;
  const char* line;
};

class Unlisted : public LevelFixture, public ::testing::WithParamInterface<UnlistedCase> {};

// The first count pins the full wording; the second looks only for the start of the message, so an
// extra line about the same key in other words is caught as well.
TEST_P(Unlisted, IsReportedInOneLine) {
  store().set(GetParam().key, GetParam().value);
  start_level();
  EXPECT_EQ(logged_lines(GetParam().line), 1U);
  EXPECT_EQ(logged_lines(std::string("stored \"") + GetParam().key + "\""), 1U);
}

// The text rows are near misses, such as "Free" for "free", and the number 4 lies just above the
// listed 1 to 3.
INSTANTIATE_TEST_SUITE_P(
    Keys, Unlisted,
    ::testing::Values(
        UnlistedCase{"sound", StoredValue{"OFF"},
                     "game_manager: stored \"sound\" is \"OFF\", not one of \"on\", \"off\"; the volume "
                     "stays as it was"},
        UnlistedCase{
            "controls", StoredValue{"wheel"},
            "game_manager: stored \"controls\" is \"wheel\", not one of \"arrows\", \"tilt\"; the steering "
            "stays as the scene has it"},
        UnlistedCase{"main_mode", StoredValue{"Free"},
                     "game_manager: stored \"main_mode\" is \"Free\", not one of \"free\", \"career\", "
                     "\"challenge\"; the level runs with neither star counter nor clock"},
        UnlistedCase{"mode", StoredValue{4},
                     "game_manager: stored \"mode\" is 4, not one of 1, 2, 3; the lighting stays as the "
                     "scene has it"}));

// [SECTION] going to the background

using Background = LevelFixture;

TEST_F(Background, DuringPlayOpensThePausePanel) {
  start_level();
  process.send_to_background(true);
  EXPECT_TRUE(shown("hud/panel_handler/game_paused"));
  // The pause slows the clock to a ten-thousandth instead of stopping it, so the scale is compared
  // with that value and not with zero.
  EXPECT_FLOAT_EQ(process.clock().time_scale(), 0.0001F);

  // Coming back changes nothing: the player resumes through the panel.
  process.send_to_background(false);
  EXPECT_TRUE(shown("hud/panel_handler/game_paused"));
  EXPECT_FLOAT_EQ(process.clock().time_scale(), 0.0001F);
}

TEST_F(Background, WithAResultPanelShowingDoesNotPause) {
  for (const char* result : {"hud/game_fail", "hud/game_com"}) {
    // Loads the level anew for each panel, so the second pass does not start with the first result
    // still showing.
    start_level();
    object(result).set_active(true);
    // Ten times the pause's 0.0001, so an unchanged scale proves that the pause code did not touch
    // the clock.
    process.clock().set_time_scale(0.001F);
    process.send_to_background(true);
    EXPECT_FALSE(shown("hud/panel_handler/game_paused")) << result;
    EXPECT_FLOAT_EQ(process.clock().time_scale(), 0.001F) << result;
  }
}

} // namespace
} // namespace tav::game::testing
