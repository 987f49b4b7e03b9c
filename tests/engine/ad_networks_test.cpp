// The simulated networks on their own: fills by profile and setting, drawn
// from the seeded source; loads timed in unscaled seconds; events delivered
// between frames only; every call recorded with its frame.

#include "platform/process.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace tav {
namespace {

// Each process has a memory store of its own and steps by 1/60 s, so the tests read frame counts
// as seconds: 120 frames are 2 s.
Process make(AdProfile profile, std::uint64_t seed = 1) {
  return Process{std::make_unique<MemoryStore>(), ProcessOptions{seed, 1.0 / 60.0, profile}};
}

struct ProfileCase {
  AdProfile profile;
  bool fills_untouched; ///< an interstitial fills with no setting changed
  bool settable;
};

class Profiles : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(Profiles, DecideWhatFills) {
  const ProfileCase c = GetParam();
  Process p = make(c.profile);
  AdSimulation& sim = p.ads().networks().simulation();
  HeyzapSdk& heyzap = p.ads().networks().heyzap();
  heyzap.fetch_interstitial();
  // Ends as soon as the fill arrives. The bound of 200 frames, a little over 3 s, lets the rows
  // that expect no fill reach the check below.
  for (int i = 0; i < 200 && !heyzap.interstitial_available(); ++i) {
    p.frame();
  }
  EXPECT_EQ(heyzap.interstitial_available(), c.fills_untouched);
  // Asked only after the check above, so that an accepted setting cannot colour what the untouched
  // profile did.
  EXPECT_EQ(sim.set_fill(AdNetwork::heyzap, AdKind::interstitial, {AdFill::Mode::always, 1.0}), c.settable);
  EXPECT_FALSE(sim.set_fill(AdNetwork::heyzap, AdKind::banner, {AdFill::Mode::always, 1.0}))
      << "Heyzap has no banners";
}

INSTANTIATE_TEST_SUITE_P(Table, Profiles,
                         ::testing::Values(ProfileCase{AdProfile::script, false, true},
                                           ProfileCase{AdProfile::off, false, false},
                                           ProfileCase{AdProfile::house, true, true},
                                           ProfileCase{AdProfile::test, true, true}));

TEST(AdNetworks, ALoadTakesItsLatencyInUnscaledSecondsWhateverTheTimeScale) {
  Process p = make(AdProfile::script);
  AdSimulation& sim = p.ads().networks().simulation();
  ASSERT_TRUE(sim.set_fill(AdNetwork::heyzap, AdKind::interstitial, {AdFill::Mode::always, 1.0}));
  ASSERT_TRUE(sim.set_latency(AdNetwork::heyzap, AdKind::interstitial, 2.0));
  // A latency counted in scaled time would need 2 / 0.001 = 2000 s here, or 120000 frames, so the
  // 121 frames below suffice only if the load ignores the scale.
  p.clock().set_time_scale(0.001F); // a completed level
  p.frame();
  p.ads().networks().heyzap().fetch_interstitial();
  for (int i = 0; i < 119; ++i) {
    p.frame();
  }
  // 119 frames make 1.983 s, just short of the latency. The two that follow bring it to 2.017 s,
  // so a load that lands on frame 120 or on 121 passes.
  EXPECT_FALSE(p.ads().networks().heyzap().interstitial_available());
  p.frame();
  p.frame();
  EXPECT_TRUE(p.ads().networks().heyzap().interstitial_available());
  EXPECT_FALSE(sim.set_latency(AdNetwork::heyzap, AdKind::interstitial, -1.0));
}

TEST(AdNetworks, AChanceOfFillIsDrawnFromTheSeedAndKeepsToItsOdds) {
  // Builds a fresh process on each call, so two runs share nothing but the seed.
  const auto filled = [](std::uint64_t seed) {
    Process p = make(AdProfile::script, seed);
    p.ads().networks().simulation().set_fill(AdNetwork::heyzap, AdKind::interstitial,
                                             {AdFill::Mode::chance, 0.25});
    std::vector<bool> out;
    for (int i = 0; i < 400; ++i) {
      p.ads().networks().heyzap().fetch_interstitial();
      p.frame();
      out.push_back(p.ads().networks().heyzap().interstitial_available());
    }
    return out;
  };
  const std::vector<bool> a = filled(7);
  EXPECT_EQ(a, filled(7));
  EXPECT_NE(a, filled(8));
  const auto count = std::count(a.begin(), a.end(), true);
  // 400 draws at 0.25 give about 100 fills with a standard deviation near 8.7, so both bounds lie
  // more than four deviations out. The upper one also catches a fill that outlasts the next fetch:
  // no ad is ever shown here, so the answers would stick at true.
  EXPECT_GT(count, 60);
  EXPECT_LT(count, 140);
}

TEST(AdNetworks, EventsComeBetweenFramesAndCallsKeepTheirFrame) {
  Process p = make(AdProfile::test);
  AdMobSdk& admob = p.ads().networks().admob();
  p.frame();
  p.frame();
  int loaded = 0;
  int closed = 0;
  const AdHandle ad = admob.create_interstitial(SecretText{"unit"});
  admob.on_interstitial_loaded(ad, [&] { ++loaded; });
  admob.on_interstitial_closed(ad, [&] { ++closed; });
  admob.load_interstitial(ad, {});
  EXPECT_EQ(loaded, 0) << "not inside the call";
  p.frame();
  EXPECT_EQ(loaded, 1);
  admob.show_interstitial(ad);
  AdSimulation& sim = p.ads().networks().simulation();
  EXPECT_FALSE(sim.end_showing(AdEnding::finished)) << "a still ad is only closed";
  ASSERT_TRUE(sim.end_showing(AdEnding::closed));
  EXPECT_EQ(closed, 0);
  p.frame();
  EXPECT_EQ(closed, 1);
  const auto calls = sim.calls(AdNetwork::admob);
  // The five are the creation, the two handler registrations, the load and the show; end_showing
  // acts on the simulation and adds no entry. The creation comes after two frames and the show
  // after a third, hence frames 2 and 3 below.
  ASSERT_EQ(calls.size(), 5U);
  EXPECT_EQ(calls[0].text, "create_interstitial(id set) -> #1");
  EXPECT_EQ(calls[0].frame, 2U);
  EXPECT_EQ(calls[4].text, "show_interstitial(#1)");
  EXPECT_EQ(calls[4].frame, 3U);
}

TEST(AdNetworks, AHouseVideoFinishesAtItsEndAndOneFullScreenAdShowsAtATime) {
  Process p = make(AdProfile::house);
  VideoAdService& service = p.ads().networks().video_service();
  service.initialize(SecretText{}, false);
  HeyzapSdk& heyzap = p.ads().networks().heyzap();
  heyzap.fetch_interstitial();
  for (int i = 0; i < 120; ++i) {
    p.frame();
  }
  ASSERT_TRUE(service.is_ready());
  std::vector<ShowResult> results;
  service.show("rewardedVideo", [&](ShowResult r) { results.push_back(r); });
  const auto showing = p.ads().networks().simulation().showing();
  ASSERT_TRUE(showing);
  EXPECT_TRUE(showing->rewarded);
  EXPECT_EQ(showing->closable_after, 5.0);
  heyzap.show_interstitial();
  EXPECT_EQ(p.ads().networks().simulation().showing()->network, AdNetwork::video_service);
  EXPECT_TRUE(heyzap.interstitial_available()) << "the refused show keeps its ad";
  // Nothing ends the showing by hand: 901 frames, 15 s and one more, let the video run out by
  // itself and its result arrive.
  for (int i = 0; i < 15 * 60 + 1; ++i) {
    p.frame();
  }
  EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Finished});
  EXPECT_FALSE(p.ads().networks().simulation().showing());
}

} // namespace
} // namespace tav
