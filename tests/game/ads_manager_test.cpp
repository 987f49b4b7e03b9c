// The ad manager over the simulated networks: its start-up once per
// process, one manager however many scenes bring one, the interstitial's
// pending show, the native views, AdMob's one rewarded-video object and
// AppLovin's event texts.

#include "game/ads/adInitialize.hpp"
#include "tests/game/ads_fixture.hpp"

#include <gtest/gtest.h>

namespace tav::game {
namespace {

// Visits the opening scene twice with the menu in between. The second pass may put the time scale
// back to 1, but must not repeat a network's start-up, so every counted call stays at 1.
TEST(AdStartUp, RunsOncePerProcessAndOnlyResetsTheTimeScaleAfter) {
  AdsRun run;
  run.start();
  run.process.scenes().load(content::menu_scene);
  run.frames(2);
  // Moved off 1 first, or the check of 1.0 below would pass even if the second visit reset
  // nothing.
  run.process.clock().set_time_scale(0.5F);
  run.process.frame();
  run.process.scenes().load(content::opening_scene);
  run.frames(2);
  EXPECT_EQ(run.process.clock().time_scale(), 1.0F);
  EXPECT_EQ(run.calls(AdNetwork::admob, "create_banner"), 1U);
  EXPECT_EQ(run.calls(AdNetwork::admob, "create_interstitial"), 1U);
  EXPECT_EQ(run.calls(AdNetwork::startapp, "init"), 1U);
  EXPECT_EQ(run.calls(AdNetwork::heyzap, "start"), 1U);
  EXPECT_EQ(run.calls(AdNetwork::applovin, "initialize_sdk"), 1U);
  EXPECT_EQ(run.calls(AdNetwork::video_service, "initialize"), 1U);
  EXPECT_TRUE(run.process.globals().get<Screen_record>().neverSleep);
}

// Follows one run through time. About 1.05 s in, the delayed show has come but the load, which
// takes 3 s, has not finished; about 4.05 s in, it has, and the waiting show has happened. Without
// that latency the ad would be ready at once and no waiting would be tested.
TEST(AdStartUp, StartsEveryNetworkShowsTheBannerTopLeftAndAsksForTheInterstitialASecondLater) {
  AdsRun run;
  run.fill(AdNetwork::admob, AdKind::banner);
  run.fill(AdNetwork::admob, AdKind::interstitial, true, 3.0);
  run.start();
  for (const AdNetwork network : {AdNetwork::admob, AdNetwork::startapp, AdNetwork::heyzap,
                                  AdNetwork::applovin, AdNetwork::video_service}) {
    EXPECT_TRUE(run.sim().started(network)) << static_cast<int>(network);
  }
  run.frames(2);
  const auto views = run.sim().ads(AdNetwork::admob);
  const auto banner =
      std::find_if(views.begin(), views.end(), [](const AdView& v) { return v.kind == AdKind::banner; });
  ASSERT_NE(banner, views.end());
  EXPECT_TRUE(banner->visible);
  EXPECT_EQ(banner->state, AdState::loaded);
  EXPECT_EQ(banner->position, AdPosition::TopLeft);
  EXPECT_EQ(banner->size.width, 320);
  EXPECT_EQ(banner->size.height, 50);
  // No rewarded video is asked of AdMob or StartApp at start-up.
  EXPECT_EQ(run.calls(AdNetwork::admob, "load_rewarded"), 0U);
  EXPECT_EQ(run.calls(AdNetwork::startapp, "load_rewarded"), 0U);

  // The delayed show after a second finds the interstitial still loading,
  // so it waits for it and shows it when it has loaded.
  run.seconds(1.0);
  EXPECT_TRUE(run.manager().showAdmobInsterstitial);
  EXPECT_FALSE(run.sim().showing());
  run.seconds(3.0);
  ASSERT_TRUE(run.sim().showing());
  EXPECT_EQ(run.sim().showing()->network, AdNetwork::admob);
  EXPECT_FALSE(run.manager().showAdmobInsterstitial);
}

// Gives the identifiers and keys one recognisable value, so a single substring search over the log
// lines and the call texts of the networks covers them together.
TEST(AdStartUp, NoIdentifierOrKeyReachesTheLogOrTheCallRecords) {
  AdsRun run;
  const std::string secret = "secret-value-7f3a";
  std::map<std::string, std::string, std::less<>> file;
  for (const char* name : {"BannerId", "InterstitialId", "videoServiceId", "heyzappid", "admobRewardedVideo",
                           "AppLovin_sdk_Key", "smallNativeID", "mediumNativeID", "largeNativeID"}) {
    file[name] = secret;
  }
  // A good size, a size that is no number and a name the reader does not know. The unknown name
  // carries the secret too, so a message quoting its value would be found.
  file["smallwidth"] = "300";
  file["mediumheight"] = "not a size";
  file["nosuch"] = secret;
  run.process.ads().set_overrides(file);
  run.fill(AdNetwork::admob, AdKind::native);
  run.start();
  run.frames(3);
  // The start-up asks AdMob for no rewarded video, so this request is made by hand to have its
  // call among the records searched below.
  run.manager().RequestRewardBasedVideo(run.manager().rewardedVideoID);
  run.frames(2);
  for (const std::string_view line : run.process.log().lines()) {
    EXPECT_EQ(line.find(secret), std::string_view::npos) << line;
  }
  for (const AdNetwork network : {AdNetwork::admob, AdNetwork::startapp, AdNetwork::heyzap,
                                  AdNetwork::applovin, AdNetwork::video_service}) {
    for (const AdCall& call : run.sim().calls(network)) {
      EXPECT_EQ(call.text.find(secret), std::string::npos) << call.text;
    }
  }
  EXPECT_EQ(run.manager().Nativewidth, 300) << "the file's size is taken";
  EXPECT_EQ(run.manager().mediumNativeheight, 132) << "a bad size keeps the scene's";
  // Shows that the secret did reach the manager; otherwise the searches above would also pass with
  // the overrides ignored.
  EXPECT_EQ(run.manager().nativeAdID.value, secret);
  // The file's reader tells of both, by line (tests/host/ads_host_test.cpp).
  EXPECT_EQ(adInitialize::override_problem("nosuch", secret), "is no setting of the ads file");
  EXPECT_EQ(adInitialize::override_problem("mediumheight", "not a size"), "is no size from 1 to 10000");
}

// Marks the first manager's state by hand, then loads two more scenes; address, flag and handle
// must come through unchanged. The run lasts only five frames, so the start-up's delayed show, due
// after a second, cannot touch the flag meanwhile.
TEST(AdManager, ASecondManagerGoesAndLeavesTheFirstOnesStateAlone) {
  AdsRun run;
  run.start();
  AdsManager* first = &run.manager();
  first->showAdmobInsterstitial = true;
  const AdHandle interstitial = first->interstitial;
  run.process.scenes().load(content::menu_scene);
  run.frames(2);
  run.process.scenes().load(content::level_scene);
  run.frames(2);
  EXPECT_EQ(&run.manager(), first);
  EXPECT_EQ(run.process.world().find_all<AdsManager>().size(), 1U);
  EXPECT_TRUE(first->showAdmobInsterstitial);
  EXPECT_EQ(first->interstitial, interstitial);
  EXPECT_EQ(run.calls(AdNetwork::startapp, "set_video_listener"), 1U) << "only the first makes its listeners";
}

// Begins in the level scene, so the opening scene's start-up has not run. Instance has to find the
// manager without it, and the same address must come back after the change to the menu.
TEST(AdManager, InstanceFindsAndKeepsAManagerNoneRegistered) {
  AdsRun run;
  run.process.scenes().load(content::level_scene);
  run.process.frame();
  AdsManager* found = AdsManager::Instance(run.process);
  ASSERT_NE(found, nullptr);
  run.process.scenes().load(content::menu_scene);
  run.frames(2);
  EXPECT_EQ(AdsManager::Instance(run.process), found);
}

struct PendingCase {
  const char* name;
  bool cancel_before_load;
  bool shown;
};

class PendingShow : public ::testing::TestWithParam<PendingCase> {};

// The start-up's delayed show, a second in, finds the interstitial still loading.
TEST_P(PendingShow, WaitsForTheLoadAndACancelPreventsIt) {
  const PendingCase c = GetParam();
  AdsRun run;
  run.fill(AdNetwork::admob, AdKind::interstitial, true, 2.0);
  run.start();
  // 66 frames, with the opening one about 1.12 s: after the delayed show at 1 s and before the
  // load at 2 s, the only time when a cancel meets a waiting show.
  run.seconds(1.1);
  EXPECT_FALSE(run.sim().showing()) << "nothing is shown at once";
  EXPECT_TRUE(run.manager().showAdmobInsterstitial);
  if (c.cancel_before_load) {
    run.manager().HideAdmobInterstitial();
  }
  run.seconds(2.5);
  EXPECT_EQ(run.sim().showing().has_value(), c.shown);
  // A cancel drops the wish to show, not the ad, which still loads and stays ready: hence loaded
  // rather than none.
  EXPECT_EQ(run.state(AdNetwork::admob, AdKind::interstitial), c.shown ? AdState::showing : AdState::loaded);
}

INSTANTIATE_TEST_SUITE_P(Table, PendingShow,
                         ::testing::Values(PendingCase{"kept", false, true},
                                           PendingCase{"cancelled", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Counts the loads through one showing: the start-up asks once, ShowAdmobHeyzap asks again as it
// shows, and the close asks a third time. The few frames run here end long before the start-up's
// own delayed show could interfere.
TEST(AdManager, AClosedInterstitialLogsAndLoadsAgain) {
  AdsRun run;
  run.fill(AdNetwork::admob, AdKind::interstitial);
  run.start();
  run.frames(2);
  run.manager().ShowAdmobHeyzap();
  EXPECT_EQ(run.calls(AdNetwork::admob, "load_interstitial"), 2U) << "asks again right away";
  ASSERT_TRUE(run.sim().end_showing(AdEnding::closed));
  run.frames(1);
  EXPECT_EQ(run.log_count("interstitial closed."), 1U);
  EXPECT_EQ(run.calls(AdNetwork::admob, "load_interstitial"), 3U) << "and once more after the close";
  run.frames(1);
  EXPECT_TRUE(run.manager().isAdmobInterstitialAvailable());
}

// The flag is true as long as no small view has been made. If an empty identifier used it up, a
// later good one could not make its view.
TEST(NativeViews, AnEmptyIdMakesNothing) {
  AdsRun run;
  run.start();
  run.manager().initSmallNativeAd(SecretText{}, 280, 80, AdPosition::Top);
  EXPECT_TRUE(run.manager().smallAdOnce);
  EXPECT_EQ(run.calls(AdNetwork::admob, "create_native"), 0U);
}

// One row: the names to load in order, the views made, the loads asked, and the flags afterwards.
// A flag turns false when its size's view is made, so small twice gives 1 view, 2 loads and only
// small_once false.
struct NativeCase {
  const char* name;
  std::vector<std::string> loads;
  std::size_t created;
  std::size_t loaded;
  bool small_once, medium_once, large_once;
};

class NativeLoads : public ::testing::TestWithParam<NativeCase> {};

TEST_P(NativeLoads, MakeAViewOncePerSizeAndLoadItEveryTime) {
  const NativeCase c = GetParam();
  AdsRun run;
  run.start();
  for (const std::string& name : c.loads) {
    run.manager().loadNativeAd(name);
  }
  EXPECT_EQ(run.calls(AdNetwork::admob, "create_native"), c.created);
  EXPECT_EQ(run.calls(AdNetwork::admob, "load_native"), c.loaded);
  EXPECT_EQ(run.calls(AdNetwork::admob, "hide_native"), c.loaded) << "each load leaves its view hidden";
  EXPECT_EQ(run.manager().smallAdOnce, c.small_once);
  EXPECT_EQ(run.manager().mediumAdOnce, c.medium_once);
  EXPECT_EQ(run.manager().largeAdOnce, c.large_once);
}

// The mixed names fix which size wins: small before medium, and medium before large even where
// large is written first. As largemedium shows, the size word need not stand apart.
INSTANTIATE_TEST_SUITE_P(
    Table, NativeLoads,
    ::testing::Values(NativeCase{"small_twice", {"small", "small"}, 1, 2, false, true, true},
                      NativeCase{"small_medium_picks_small", {"small medium"}, 1, 1, false, true, true},
                      NativeCase{"medium_large_picks_medium", {"largemedium"}, 1, 1, true, false, true},
                      NativeCase{"no_size_word", {"tiny"}, 0, 0, true, true, true},
                      NativeCase{"one_of_each", {"large", "medium", "small"}, 3, 3, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The first request and one after each of three closes make 4 loads and 4 loaded lines, but 3 each
// of opened, started and closed. Handlers attached anew with each request would hear one event
// several times, so they must be attached once.
TEST(AdMobRewardedVideo, ThreeClosedVideosAskThreeTimesAndHearEachEventOnce) {
  AdsRun run;
  run.fill(AdNetwork::admob, AdKind::rewarded);
  run.start();
  run.manager().RequestRewardBasedVideo(SecretText{"unit"});
  run.frames(1);
  for (int i = 0; i < 3; ++i) {
    run.manager().ShowRewardBasedVideo();
    ASSERT_TRUE(run.sim().showing()) << i;
    ASSERT_TRUE(run.sim().end_showing(AdEnding::skipped));
    run.frames(2); // closed, then the new request loads
  }
  EXPECT_EQ(run.calls(AdNetwork::admob, "load_rewarded"), 4U) << "one first request and one after each close";
  EXPECT_EQ(run.calls(AdNetwork::admob, "attach_rewarded_handlers"), 1U);
  EXPECT_EQ(run.log_count("HandleRewardBasedVideoClosed event received"), 3U);
  EXPECT_EQ(run.log_count("HandleRewardBasedVideoOpened event received"), 3U);
  EXPECT_EQ(run.log_count("HandleRewardBasedVideoStarted event received"), 3U);
  EXPECT_EQ(run.log_count("HandleRewardBasedVideoLoaded event received."), 4U);
}

// No fill is set for the rewarded video, so the first request fails. The show then has nothing to
// play, logs that and makes the second request.
TEST(AdMobRewardedVideo, NotReadyAsksAgainAndSaysSo) {
  AdsRun run;
  run.start();
  run.manager().RequestRewardBasedVideo(SecretText{"unit"});
  run.frames(1);
  EXPECT_EQ(run.log_count("HandleRewardBasedVideoFailedToLoad event received with message: No fill"), 1U);
  run.manager().ShowRewardBasedVideo();
  EXPECT_EQ(run.log_count("Reward based video ad is not ready yet."), 1U);
  EXPECT_EQ(run.calls(AdNetwork::admob, "load_rewarded"), 2U);
}

// The logged line speaks of 10 coins, yet the store must hold the same entries as before the
// videos.
TEST(AdMobRewardedVideo, TwoRewardsAreLoggedAndPayNothing) {
  AdsRun run;
  run.fill(AdNetwork::admob, AdKind::rewarded);
  run.start();
  run.frames(2);
  const auto store_before = run.process.store().entries();
  run.manager().RequestRewardBasedVideo(SecretText{"unit"});
  for (int i = 0; i < 2; ++i) {
    // Lets the pending load finish before the show: in the first round the request above, in the
    // second the one made after the first video closed.
    run.frames(1);
    run.manager().ShowRewardBasedVideo();
    ASSERT_TRUE(run.sim().end_showing(AdEnding::finished));
    run.frames(1);
  }
  EXPECT_EQ(run.log_count("HandleRewardBasedVideoRewarded event received for 10 coins"), 2U);
  EXPECT_EQ(run.process.store().entries(), store_before);
}

struct AppLovinCase {
  const char* text;
  std::size_t loads;
};

class AppLovinEvents : public ::testing::TestWithParam<AppLovinCase> {};

TEST_P(AppLovinEvents, OnlyAHiddenRewardedVideoLoadsTheNext) {
  const AppLovinCase c = GetParam();
  AdsRun run;
  run.start();
  // The start-up has already asked for a video, so only the difference counts.
  const std::size_t before = run.calls(AdNetwork::applovin, "load_rewarded");
  run.manager().onAppLovinEventReceived(c.text);
  EXPECT_EQ(run.calls(AdNetwork::applovin, "load_rewarded") - before, c.loads) << c.text;
}

// HIDDENREWARDED loads the next video when it stands alone; beside REWARDAPPROVEDINFO or
// LOADEDREWARDED it loads none.
INSTANTIATE_TEST_SUITE_P(Table, AppLovinEvents,
                         ::testing::Values(AppLovinCase{"HIDDENREWARDED", 1},
                                           AppLovinCase{"REWARDAPPROVEDINFO HIDDENREWARDED", 0},
                                           AppLovinCase{"HIDDENREWARDED LOADEDREWARDED", 0},
                                           AppLovinCase{"LOADREWARDEDFAILED", 0},
                                           AppLovinCase{"DISPLAYEDINTER", 0}));

// Here the event comes from a showing and not from a text handed in. Right after the video ends
// the count is still 1, the earlier request; the next frame delivers the event, and the manager's
// answer makes it 2.
TEST(AppLovinEvents, ReachTheManagerBetweenFramesNeverInsideTheCall) {
  AdsRun run;
  run.fill(AdNetwork::applovin, AdKind::rewarded);
  run.start();
  run.frames(1);
  run.manager().ShowApLovinRewardedVideo();
  ASSERT_TRUE(run.sim().showing());
  ASSERT_TRUE(run.sim().end_showing(AdEnding::skipped));
  EXPECT_EQ(run.calls(AdNetwork::applovin, "load_rewarded"), 1U) << "nothing is delivered inside a call";
  run.frames(1);
  EXPECT_EQ(run.calls(AdNetwork::applovin, "load_rewarded"), 2U) << "the hidden video's event loads the next";
}

// Three shows are needed. The first only asks for a load, the second plays that video and asks for
// the next, and the third plays the next while its own request fails: two received lines, one
// failed, one completed.
TEST(StartAppRewardedVideo, TheFirstShowFindsNothingAndLoadsTheNextWhichShowsAndLogsItsLife) {
  AdsRun run;
  run.fill(AdNetwork::startapp, AdKind::rewarded);
  run.start();
  run.frames(1);
  run.manager().ShowStartappRewardedVideo();
  EXPECT_FALSE(run.sim().showing()) << "nothing loaded at start-up";
  run.frames(1);
  EXPECT_EQ(run.log_count("Ad received"), 1U);
  run.manager().ShowStartappRewardedVideo();
  ASSERT_TRUE(run.sim().showing());
  run.frames(1);
  EXPECT_EQ(run.log_count("Ad Displayed"), 1U);
  EXPECT_TRUE(run.sim().click_showing());
  ASSERT_TRUE(run.sim().end_showing(AdEnding::finished));
  run.frames(1);
  EXPECT_EQ(run.log_count("Ad Clicked"), 1U);
  EXPECT_EQ(run.log_count("Rewarded Video Completed"), 1U);
  EXPECT_EQ(run.log_count("Ad Hidden"), 1U);
  EXPECT_EQ(run.log_count("Ad received"), 2U) << "the next one was loaded while it showed";
  // Switched off only now: the next video is already loaded and still plays, while the load asked
  // for by its show gets nothing.
  run.fill(AdNetwork::startapp, AdKind::rewarded, false);
  run.manager().ShowStartappRewardedVideo();
  ASSERT_TRUE(run.sim().end_showing(AdEnding::skipped));
  run.frames(2);
  EXPECT_EQ(run.log_count("Rewarded Video Completed"), 1U) << "a skipped video is not completed";
  EXPECT_EQ(run.log_count("Ad failed to receive"), 1U);
}

// One row: how the video ends, the result's word, and the text put before it. The word is logged
// both alone and behind that text.
struct ResultCase {
  AdEnding ending;
  const char* name;
  const char* verdict;
};

class VideoServiceResults : public ::testing::TestWithParam<ResultCase> {};

TEST_P(VideoServiceResults, AreLoggedAndPayNothing) {
  const ResultCase c = GetParam();
  AdsRun run;
  run.fill(AdNetwork::video_service, AdKind::video);
  run.start();
  run.frames(1);
  const auto store_before = run.process.store().entries();
  run.manager().showRewardedVideoService();
  ASSERT_TRUE(run.sim().showing());
  EXPECT_EQ(run.sim().showing()->placement, "default");
  ASSERT_TRUE(run.sim().end_showing(c.ending));
  run.frames(1);
  // log_count compares whole lines, so the verdict line ending in the same word is not counted
  // here.
  EXPECT_EQ(run.log_count(c.name), 1U);
  EXPECT_EQ(run.log_count(std::string(c.verdict) + c.name), 1U);
  EXPECT_EQ(run.process.store().entries(), store_before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, VideoServiceResults,
    ::testing::Values(ResultCase{AdEnding::finished, "Finished", "Watched full Video . Result was :: "},
                      ResultCase{AdEnding::skipped, "Skipped", "No award given. Result was :: "},
                      ResultCase{AdEnding::failed, "Failed", "No award given. Result was :: "}));

// Both methods are tried first without a video, and the network must get no show call. Once one is
// filled, Rewardedvideo plays it under its own placement, where showRewardedVideoService uses
// "default", and the result is not logged.
TEST(VideoServiceResults, RewardedvideoShowsTheRewardedPlacementAndAsksNothingWithoutAVideo) {
  AdsRun run;
  run.start();
  run.manager().Rewardedvideo();
  run.manager().ShowRewardedVideoServiceAd();
  EXPECT_EQ(run.log_count("hjk"), 1U);
  EXPECT_EQ(run.log_count("Could not fetch a rewarded video: none is ready."), 1U);
  EXPECT_EQ(run.calls(AdNetwork::video_service, "show"), 0U);
  run.fill(AdNetwork::video_service, AdKind::video);
  run.frames(1); // the service tries again by itself
  run.manager().Rewardedvideo();
  ASSERT_TRUE(run.sim().showing());
  EXPECT_EQ(run.sim().showing()->placement, "rewardedVideo");
  ASSERT_TRUE(run.sim().end_showing(AdEnding::finished));
  run.frames(1);
  EXPECT_EQ(run.log_count("Finished"), 0U) << "its callback does nothing";
}

} // namespace
} // namespace tav::game
