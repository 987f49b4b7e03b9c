// The menu's ad rewards: 100 for the video-ad service's video watched to the
// end, 50 for asking for a loaded AdMob interstitial, each offer giving way
// to its countdown and coming back; the cash label keeps up; a result that
// comes after the menu is gone changes nothing.

#include "game/menu/ui_manager.hpp"
#include "game/state/settings_keys.hpp"
#include "tests/game/ads_fixture.hpp"

#include <gtest/gtest.h>

namespace tav::game {
namespace {

// Takes a run to the menu with a chosen supply of ads, then presses buttons by their scene path
// and reads labels, visibility and cash.
class MenuRewards : public ::testing::Test {
protected:
  /// The run from the opening scene to the menu, with these networks filling.
  void to_menu(bool video, bool interstitial) {
    // The supply is set before the run starts, so ads requested during start-up already meet it.
    run.fill(AdNetwork::video_service, AdKind::video, video);
    run.fill(AdNetwork::admob, AdKind::interstitial, interstitial);
    run.start();
    // At most 600 frames, so a run that never reaches the menu fails below instead of hanging.
    // Closing is tried after each frame and its result ignored, as often nothing is showing.
    for (int i = 0; i < 600 && run.process.scenes().active_name() != "menu"; ++i) {
      run.process.frame();
      run.sim().end_showing(AdEnding::closed); // the start-up's interstitial, closed by the player
    }
    ASSERT_EQ(run.process.scenes().active_name(), "menu");
    run.frames(2);
    // Set once the menu is up, so the sums below start from 500.
    write(run.process.store(), keys::player_cash, 500);
  }

  // A missing object counts as a press that failed, but an object found must carry a Button.
  bool press(const char* path) {
    Object* button = run.process.world().find(path);
    return button != nullptr && button->get<Button>()->press();
  }
  // Looks at the object's own switch, not at whether its parents are active.
  bool shown(const char* path) {
    const Object* o = run.process.world().find(path);
    return o != nullptr && o->active_self();
  }
  std::string text(const char* path) { return run.process.world().find(path)->get<Text>()->text; }
  std::int32_t cash() { return read(run.process.store(), keys::player_cash); }

  AdsRun run;
};

struct VideoCase {
  AdEnding ending;
  std::int32_t paid;
};

class MenuVideo : public MenuRewards, public ::testing::WithParamInterface<VideoCase> {};

// All four endings log "hjk" once, so the result arrives each time; only finished pays and swaps
// the offer for its countdown.
TEST_P(MenuVideo, PaysOnlyAVideoWatchedToTheEnd) {
  const VideoCase c = GetParam();
  to_menu(true, false);
  ASSERT_TRUE(press("main_ui/videooriginalbtn"));
  ASSERT_TRUE(run.sim().showing());
  EXPECT_EQ(run.sim().showing()->placement, "rewardedVideo");
  ASSERT_TRUE(run.sim().end_showing(c.ending));
  run.frames(1);
  EXPECT_EQ(cash(), 500 + c.paid);
  EXPECT_EQ(run.log_count("hjk"), 1U);
  const bool cooling = c.paid > 0;
  EXPECT_EQ(shown("main_ui/videooriginalbtn"), !cooling);
  EXPECT_EQ(shown("main_ui/videoextrabtn"), cooling);
}

INSTANTIATE_TEST_SUITE_P(Table, MenuVideo,
                         ::testing::Values(VideoCase{AdEnding::finished, 100},
                                           VideoCase{AdEnding::skipped, 0}, VideoCase{AdEnding::failed, 0},
                                           VideoCase{AdEnding::closed, 0}));

// The label starts at 20 and drops by one a second. After 19 seconds it would read 1, but it is
// emptied and the offer returns. The checks fall at 0, 1, 18.5 and 19.5 seconds, giving 20, 19, 2
// and an empty label.
TEST_F(MenuRewards, TheVideoOfferComesBackAfterNineteenSecondsWithAnEmptyLabel) {
  to_menu(true, false);
  ASSERT_TRUE(press("main_ui/videooriginalbtn"));
  ASSERT_TRUE(run.sim().end_showing(AdEnding::finished));
  run.frames(1);
  EXPECT_EQ(text("main_ui/cash"), "$ 600") << "the cash label shows the reward at once";
  EXPECT_EQ(text("main_ui/videoextrabtn/videotext"), "20");
  run.seconds(1.0);
  EXPECT_EQ(text("main_ui/videoextrabtn/videotext"), "19");
  // Each wait starts from the frame the last one ended in, so the steps
  // drift by a frame or so; half a second either side is the margin.
  run.seconds(17.5);
  EXPECT_EQ(text("main_ui/videoextrabtn/videotext"), "2");
  EXPECT_FALSE(shown("main_ui/videooriginalbtn"));
  run.seconds(1.0);
  EXPECT_EQ(text("main_ui/videoextrabtn/videotext"), "");
  EXPECT_TRUE(shown("main_ui/videooriginalbtn"));
  EXPECT_FALSE(shown("main_ui/videoextrabtn"));
  EXPECT_EQ(cash(), 600);
}

TEST_F(MenuRewards, NoVideoReadyMeansNoShowAndTheOfferStays) {
  to_menu(false, false);
  ASSERT_TRUE(press("main_ui/videooriginalbtn"));
  EXPECT_FALSE(run.sim().showing());
  // The press itself succeeds; what must not happen is a show call to the network.
  EXPECT_EQ(run.calls(AdNetwork::video_service, "show"), 0U);
  EXPECT_TRUE(shown("main_ui/videooriginalbtn"));
}

TEST_F(MenuRewards, AnInterstitialPaysFiftyEvenClosedAtOnce) {
  to_menu(false, true);
  ASSERT_TRUE(press("main_ui/Admoboriginalbtn"));
  // Already paid while the ad is still up. The same sum after closing shows that the ending adds
  // nothing.
  EXPECT_EQ(cash(), 550);
  EXPECT_EQ(text("main_ui/cash"), "$ 550");
  ASSERT_TRUE(run.sim().showing());
  ASSERT_TRUE(run.sim().end_showing(AdEnding::closed));
  run.frames(1);
  EXPECT_EQ(cash(), 550);
  EXPECT_EQ(text("main_ui/Admobextrabtn/intertext"), "10");
  EXPECT_FALSE(shown("main_ui/Admoboriginalbtn"));
  // This countdown does reach 0, at ten seconds, and the offer returns one second later, at
  // eleven.
  run.seconds(10.5);
  EXPECT_EQ(text("main_ui/Admobextrabtn/intertext"), "0");
  run.seconds(1.0);
  EXPECT_EQ(text("main_ui/Admobextrabtn/intertext"), "");
  EXPECT_TRUE(shown("main_ui/Admoboriginalbtn"));
  EXPECT_FALSE(shown("main_ui/Admobextrabtn"));
}

TEST_F(MenuRewards, NoInterstitialLoadedMeansAPressChangesNothing) {
  to_menu(false, false);
  // Comparing the whole store catches a write to any key, not just the cash.
  const auto store_before = run.process.store().entries();
  ASSERT_TRUE(press("main_ui/Admoboriginalbtn"));
  EXPECT_EQ(run.process.store().entries(), store_before);
  EXPECT_TRUE(shown("main_ui/Admoboriginalbtn"));
  EXPECT_FALSE(run.sim().showing());
}

// Both countdowns are running when the menu is left. The reloaded menu must show its offers as the
// scene has them.
TEST_F(MenuRewards, LeavingDuringACountdownBringsBackTheScenesOffers) {
  to_menu(true, true);
  ASSERT_TRUE(press("main_ui/videooriginalbtn"));
  ASSERT_TRUE(run.sim().end_showing(AdEnding::finished));
  run.frames(1);
  ASSERT_TRUE(press("main_ui/Admoboriginalbtn"));
  ASSERT_TRUE(run.sim().end_showing(AdEnding::closed));
  run.process.scenes().load(content::level_scene);
  run.frames(2);
  run.process.scenes().load(content::menu_scene);
  run.frames(2);
  EXPECT_TRUE(shown("main_ui/videooriginalbtn"));
  EXPECT_FALSE(shown("main_ui/videoextrabtn"));
  EXPECT_TRUE(shown("main_ui/Admoboriginalbtn"));
  EXPECT_FALSE(shown("main_ui/Admobextrabtn"));
  // Longer than either countdown, so one that had outlived the old menu would have ended by now.
  run.seconds(20.0);
  EXPECT_TRUE(shown("main_ui/videooriginalbtn")) << "no old countdown reaches the new menu";
}

TEST_F(MenuRewards, AResultAfterTheMenuWasLeftChangesNothing) {
  to_menu(true, false);
  ASSERT_TRUE(press("main_ui/videooriginalbtn"));
  run.process.scenes().load(content::level_scene);
  run.frames(2);
  // Read after two frames in the level, so anything the level's start does to the cash is not
  // blamed on the ad.
  const std::int32_t before = cash();
  ASSERT_TRUE(run.sim().end_showing(AdEnding::finished));
  run.frames(2);
  EXPECT_EQ(cash(), before);
}

} // namespace
} // namespace tav::game
