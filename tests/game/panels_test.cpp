// Pause, resume, restart, menu and next, and the low-fuel notice.

#include "ride_scene.hpp"

#include "game/level/panel_handler.hpp"
#include "game/level/panel_manager.hpp"
#include "game/vehicle/dashboard_inputs.hpp"

namespace tav::game::testing {
namespace {

// Builds a small level holding the two pause components and drives them by direct calls, as their
// buttons would. Each test calls start(), which runs the build function, and then reads the
// clock's time scale, the shown objects, the ad calls and the active scene. The low-fuel cases
// instead prepare the gas and the dashboard before start(), because the notice is settled while
// the level starts.
class Panels : public RideScene {
protected:
  Panels() {
    // The function runs at start(), not here, so a test can still change with_dashboard after
    // construction.
    build = [this](World& world) {
      if (with_dashboard) {
        world.create("dashboard").add<DashboardInputs>();
      }
      auto& handler = world.create("panel_handler").add<panel_handler>();
      handler.game_paused = world.create("game_paused").ref();
      auto& manager = world.create("panel_manager").add<panel_manager>();
      Object& pages = world.create("panel");
      for (const char* page : {"page_0", "page_1", "page_2"}) {
        world.create(page, &pages);
      }
      manager.panel = pages.ref();
      manager.low_fuel = world.create("low_fuel").ref();
      manager.low_fuel_panel = world.create("low_fuel_panel").ref();
    };
    // Half a tank keeps the low-fuel notice out of the pause tests.
    stats().current_gas = 0.5F;
  }
  panel_handler& handler() { return *object("panel_handler").get<panel_handler>(); }
  panel_manager& pages() { return *object("panel_manager").get<panel_manager>(); }
  float scale() { return process.clock().time_scale(); }
  bool with_dashboard = false;
};

TEST_F(Panels, PauseAndResumeWithOneAdCallPerPause) {
  start();
  EXPECT_FALSE(shown("game_paused"));
  handler().on_GamePaused();
  EXPECT_TRUE(shown("game_paused"));
  EXPECT_FLOAT_EQ(scale(), 0.0001F);
  EXPECT_EQ(ad_calls("onlevelpausenew"), 1U);
  handler().on_GameResume();
  EXPECT_FALSE(shown("game_paused"));
  EXPECT_FLOAT_EQ(scale(), 1.0F);
  handler().on_GamePaused();
  handler().on_GamePaused();
  // One call from the first pause and two from the repeated one: a pause while already paused
  // still counts.
  EXPECT_EQ(ad_calls("onlevelpausenew"), 3U);
  EXPECT_EQ(process.ads().calls().size(), 3U) << "resuming calls no placement";
}

TEST_F(Panels, TheSecondPausePanelShowsItsPauseScreen) {
  start();
  EXPECT_FALSE(shown("panel"));
  pages().game_paused();
  // The comparison is relative to the value's size, so neither zero nor the other panel's 0.0001
  // would pass.
  EXPECT_FLOAT_EQ(scale(), 1e-9F);
  EXPECT_TRUE(shown("panel"));
  EXPECT_TRUE(shown("panel/page_1"));
  pages().game_resume();
  EXPECT_FLOAT_EQ(scale(), 1.0F);
  EXPECT_FALSE(shown("panel"));
  for (const char* page : {"panel/page_0", "panel/page_1", "panel/page_2"}) {
    EXPECT_FALSE(shown(page)) << page;
  }
}

TEST_F(Panels, EveryWayOutRunsAtFullSpeed) {
  using Leave = std::function<void()>;
  const struct {
    const char* what;
    Leave leave;
    int scene;
  } cases[] = {
      {"restart", [this] { handler().on_GameRestart(); }, 2},
      {"menu", [this] { handler().on_GameMenu(); }, 1},
      {"next", [this] { handler().nxt(); }, 1},
      {"second restart", [this] { pages().game_restart(); }, 2},
      {"second menu", [this] { pages().game_menu(); }, 1},
  };
  for (const auto& c : cases) {
    start();
    // Read after start(), so the level that start() built is not counted as a rebuild.
    const int built = built_levels;
    // Pausing first slows the clock to 1e-9, so full speed afterwards must come from the way out
    // itself.
    pages().game_paused();
    c.leave();
    EXPECT_FLOAT_EQ(scale(), 1.0F) << c.what;
    // The scene change is looked at one frame after it is requested.
    frames(1);
    EXPECT_EQ(process.scenes().active_index(), c.scene) << c.what;
    EXPECT_EQ(built_levels, c.scene == 2 ? built + 1 : built) << c.what;
  }
}

TEST_F(Panels, NextAsksTheMenuForTheLevelChoice) {
  start();
  EXPECT_EQ(store().get_string(keys::mmmm.name()), "");
  handler().nxt();
  EXPECT_EQ(store().get_string(keys::mmmm.name()), "true");
}

// Zero or less counts as empty and leaves 0.005 in the tank; 0.001 is low but not empty, so it
// stays as it is without a notice.
TEST_F(Panels, TheLowFuelNoticeShowsOnlyOnAnEmptyTank) {
  const struct {
    float gas;
    bool dashboard, notice;
    float gas_after;
  } cases[] = {
      {0.0F, false, true, 0.005F},
      {-1.0F, false, true, 0.005F},
      {0.001F, false, false, 0.001F},
      {0.0F, true, false, 0.2F}, // the dashboard's creation raised it first
  };
  for (const auto& c : cases) {
    stats().current_gas = c.gas;
    with_dashboard = c.dashboard;
    start();
    EXPECT_EQ(shown("low_fuel"), c.notice) << c.gas;
    EXPECT_FALSE(shown("low_fuel_panel"));
    EXPECT_FLOAT_EQ(stats().current_gas, c.gas_after) << c.gas;
  }
}

} // namespace
} // namespace tav::game::testing
