// The menu's road to a level: one start behind the loading overlay, one
// loading ad call at any frame rate, and the overlay's caption.

#include "content/game_content.hpp"
#include "content/scenes.hpp"
#include "game/menu/animatme.hpp"
#include "game/menu/loading.hpp"
#include "game/menu/ui_manager.hpp"
#include "game/state/game_stats.hpp"
#include "game/state/settings_keys.hpp"
#include "platform/process.hpp"
#include "platform/ui.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace tav::game {
namespace {

class MenuLoading : public ::testing::TestWithParam<double> {
protected:
  explicit MenuLoading(double frame_time = 1.0 / 60.0)
      : process(std::make_unique<MemoryStore>(), ProcessOptions{1, frame_time}) {
    content::install(process);
    first_time_only(process.store());
    // As after the first loading screen of the run: the overlay's bar loads too.
    process.globals().get<loading_record>().is_gameOpen = true;
  }
  void menu() {
    ASSERT_TRUE(process.scenes().load(content::menu_scene));
    process.frame();
  }
  ui_manager& manager() { return *process.world().find_first<ui_manager>(); }
  [[nodiscard]] std::size_t loading_ads() const {
    const auto& calls = process.ads().calls();
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), "onloadinggame"));
  }
  /// Frames until the level is the scene, at most three seconds' worth.
  int frames_to_level() {
    const int most = static_cast<int>(3.0 / process.clock().frame_time());
    for (int i = 1; i <= most; ++i) {
      process.frame();
      if (process.scenes().active_name() == "level") {
        return i;
      }
    }
    return -1;
  }

  Process process;
};

class AtFrameRate : public MenuLoading {
protected:
  AtFrameRate() : MenuLoading(GetParam()) {}
};

// Between 250 and 500 frames a second the overlay's bar fills between the
// routine's two waits, and both called the loading ad.
TEST_P(AtFrameRate, OneLevelStartMakesOneLoadingAdCall) {
  menu();
  manager().ca_play(1);
  ASSERT_NE(frames_to_level(), -1);
  EXPECT_EQ(loading_ads(), 1U);
  EXPECT_EQ(read(process.store(), keys::p_lvl_ca), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, AtFrameRate,
                         ::testing::Values(1.0 / 30.0, 1.0 / 60.0, 1.0 / 250.0, 1.0 / 300.0, 1.0 / 400.0,
                                           1.0 / 499.0, 1.0 / 500.0, 1.0 / 501.0, 1.0 / 1000.0),
                         [](const auto& info) {
                           return std::to_string(static_cast<int>(1.0 / info.param + 0.5)) + "fps";
                         });

TEST_F(MenuLoading, ASecondLevelPressDuringTheWaitStartsNothing) {
  menu();
  process.store().set_int(keys::career_level.name(), 3);
  manager().ca_play(1);
  process.frame();
  manager().ca_play(3);
  manager().ch_play(2);
  manager().play_free();
  EXPECT_EQ(read(process.store(), keys::p_lvl_ca), 1);
  EXPECT_EQ(read(process.store(), keys::p_lvl_ch), 1);
  EXPECT_EQ(process.globals().get<game_stats_record>().total_stars, 7);
  ASSERT_NE(frames_to_level(), -1);
  EXPECT_EQ(loading_ads(), 1U);
  // Back in the menu a new start is possible again.
  menu();
  manager().ch_play(1);
  ASSERT_NE(frames_to_level(), -1);
  EXPECT_EQ(loading_ads(), 2U);
}

// Drawing the level choice's locks and bars writes no career target: only
// choosing a level does.
TEST_F(MenuLoading, DrawingTheLocksLeavesTheCareerTargetAlone) {
  auto& stats = process.globals().get<game_stats_record>();
  stats.total_stars = 21;
  menu();
  manager().career_m();
  process.frame();
  EXPECT_EQ(stats.total_stars, 21);
  manager().ca_play(1);
  EXPECT_EQ(stats.total_stars, 7);
}

// Eight captions half a second apart, over and over; a stop request is seen
// only when a cycle begins, and the caption keeps what it shows.
TEST_F(MenuLoading, TheCaptionCyclesEightCaptionsAndStopsAtACycleStart) {
  // The overlay alone, with no level to load, so the caption runs as long as the test likes.
  process.globals().get<loading_record>().is_gameOpen = false;
  menu();
  process.world().find("gms")->set_active(true);
  process.frame(); // the overlay's first frame starts the caption
  const Text& caption = *process.world().find("gms/caption")->get<Text>();
  auto& routine = *process.world().find("gms/caption")->get<animatme>();
  const auto frames = [this](int count) {
    for (int i = 0; i < count; ++i) {
      process.frame();
    }
  };
  // Read in the middle of each half second.
  frames(15);
  std::vector<std::string> seen;
  for (int half = 0; half < 9; ++half) {
    seen.push_back(caption.text);
    frames(30);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Loading", "Loading.", "Loading..", "Loading...", "Loading....",
                                            "Loading.....", "Loading......", "Loading.......", "Loading"}));
  // Asked to stop 0.75 s into the second cycle: the cycle runs to its end.
  routine.k = true;
  frames(180);
  EXPECT_EQ(caption.text, "Loading.......");
  frames(90);
  EXPECT_EQ(caption.text, "Loading.......") << "stopped at the start of the next cycle";
}

} // namespace
} // namespace tav::game
