// Every placement, waterfall and combined show over every readiness of the
// four networks it may try: the first step that can show, shows; StartApp,
// the last step of the waterfalls, is asked whatever it holds; the networks
// not chosen keep their ads for the next occasion.

#include "tests/game/ads_fixture.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tav::game {
namespace {

// The first four kinds pass on to the next step when their network is not ready. The last three
// end the order whatever the network holds, so a step listed after one of them would not be
// reached.
enum class Step {
  admob,           ///< the AdMob interstitial, if loaded
  video,           ///< the video-ad service, if ready
  heyzap,          ///< the Heyzap interstitial, if available
  applovin,        ///< the AppLovin rewarded video, if ready
  startapp,        ///< StartApp, asked unconditionally
  heyzap_untested, ///< Heyzap asked without a test
  admob_pending,   ///< AdMob's show that waits for its load
};

// steps lists the networks in the order the placement must try them. name becomes part of the
// test's name, so it has to be unique in the table and made of letters, digits and underscores.
struct Order {
  const char* name;
  void (AdsManager::*placement)();
  std::vector<Step> steps;
};

struct Readiness {
  bool admob, video, heyzap, applovin;
};

// What one placement call led to. The asked flags are kept apart from shown because StartApp and
// the untested Heyzap step are asked even when nothing appears. The defaulted comparison lets a
// test check all four fields at once.
struct Outcome {
  std::optional<AdNetwork> shown;
  bool startapp_asked = false;
  bool heyzap_asked = false;
  bool pending = false;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

// GoogleTest uses this operator to print both outcomes when they differ. It must stay in the
// namespace of Outcome to be found.
std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  out << "shown " << (o.shown ? EnumNames<AdNetwork>::names[static_cast<std::size_t>(*o.shown)] : "nothing")
      << ", startapp asked " << o.startapp_asked << ", heyzap asked " << o.heyzap_asked << ", pending "
      << o.pending;
  return out;
}

// Works out the wanted outcome from the table alone, without calling the manager. Take Levelfail
// with only the video service ready: Heyzap and AppLovin are passed over, video returns, and
// StartApp stays unasked. With nothing ready the walk reaches StartApp, which is marked as asked
// while shown stays empty.
Outcome expected(const Order& order, Readiness r) {
  Outcome o;
  for (const Step step : order.steps) {
    switch (step) {
    case Step::admob:
      if (r.admob) {
        o.shown = AdNetwork::admob;
        return o;
      }
      break;
    case Step::video:
      if (r.video) {
        o.shown = AdNetwork::video_service;
        return o;
      }
      break;
    case Step::heyzap:
      if (r.heyzap) {
        o.shown = AdNetwork::heyzap;
        // A tested step asks Heyzap only when it is ready, so asked and shown are set together
        // here, unlike in the untested step below.
        o.heyzap_asked = true;
        return o;
      }
      break;
    case Step::applovin:
      if (r.applovin) {
        o.shown = AdNetwork::applovin;
        return o;
      }
      break;
    case Step::startapp:
      o.startapp_asked = true; // it has nothing loaded yet, so nothing shows
      return o;
    case Step::heyzap_untested:
      // The mark is set before readiness is looked at. showVideoServiceHeyzap with nothing ready
      // must therefore give "asked" together with nothing shown.
      o.heyzap_asked = true;
      if (r.heyzap) {
        o.shown = AdNetwork::heyzap;
      }
      return o;
    case Step::admob_pending:
      if (r.admob) {
        o.shown = AdNetwork::admob;
      } else {
        // An AdMob show without a loaded ad is not lost: it raises the manager's pending flag,
        // which is compared as part of the outcome.
        o.pending = true;
      }
      return o;
    }
  }
  // Reached when no step could show anything, and at once for an order without steps. The outcome
  // is then blank.
  return o;
}

class Placements : public ::testing::TestWithParam<Order> {};

// Each of the sixteen combinations gets a run of its own, because a placement uses up ads and
// starts new requests that would distort the next combination.
TEST_P(Placements, TryTheirNetworksInOrder) {
  const Order& order = GetParam();
  for (int bits = 0; bits < 16; ++bits) {
    // One bit per network, in the field order of Readiness. For example, bits = 5 makes AdMob and
    // Heyzap ready and leaves the video service and AppLovin empty.
    const Readiness r{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
    SCOPED_TRACE("admob " + std::to_string(r.admob) + " video " + std::to_string(r.video) + " heyzap " +
                 std::to_string(r.heyzap) + " applovin " + std::to_string(r.applovin));
    AdsRun run;
    run.fill(AdNetwork::admob, AdKind::interstitial, r.admob);
    run.fill(AdNetwork::video_service, AdKind::video, r.video);
    run.fill(AdNetwork::heyzap, AdKind::interstitial, r.heyzap);
    run.fill(AdNetwork::applovin, AdKind::rewarded, r.applovin);
    run.start();
    run.frames(2); // every start-up load has come back; the delayed show is a second away
    // The call records cover the whole run, so the counts are taken just before the placement and
    // only an increase is credited to it.
    const std::size_t startapp_before = run.calls(AdNetwork::startapp, "show_ad");
    const std::size_t heyzap_before = run.calls(AdNetwork::heyzap, "show_interstitial");

    (run.manager().*order.placement)();

    Outcome seen;
    if (const auto showing = run.sim().showing()) {
      seen.shown = showing->network;
    }
    seen.startapp_asked = run.calls(AdNetwork::startapp, "show_ad") > startapp_before;
    seen.heyzap_asked = run.calls(AdNetwork::heyzap, "show_interstitial") > heyzap_before;
    seen.pending = run.manager().showAdmobInsterstitial;
    const Outcome want = expected(order, r);
    EXPECT_EQ(seen, want);

    // What was ready and not shown stays ready.
    const auto kept = [&](AdNetwork network, AdKind kind, bool ready) {
      // The network that was shown is left out, since its ad has moved on from the loaded state.
      if (ready && want.shown != network) {
        EXPECT_EQ(run.state(network, kind), AdState::loaded)
            << EnumNames<AdNetwork>::names[static_cast<int>(network)];
      }
    };
    kept(AdNetwork::admob, AdKind::interstitial, r.admob);
    kept(AdNetwork::video_service, AdKind::video, r.video);
    kept(AdNetwork::applovin, AdKind::rewarded, r.applovin);
  }
}

using S = Step;
using M = AdsManager;
// The order of the steps matters where several networks are ready. With AdMob and the video
// service both filled, onlevelFailnew must show AdMob and onlevelcompletenew the video service.
// ShowAppLovin has an empty list, so it must show and ask nothing in all sixteen combinations.
INSTANTIATE_TEST_SUITE_P(
    Table, Placements,
    ::testing::Values(
        Order{"onlevelFailnew", &M::onlevelFailnew, {S::admob, S::video}},
        Order{"onlevelcompletenew", &M::onlevelcompletenew, {S::video, S::admob}},
        Order{"onlevelpausenew", &M::onlevelpausenew, {S::video}},
        Order{"onlevelquitnew", &M::onlevelquitnew, {S::video}},
        Order{"onloadinggame", &M::onloadinggame, {S::admob}},
        Order{"Levelfail", &M::Levelfail, {S::heyzap, S::applovin, S::video, S::startapp}},
        Order{"LevelComplete", &M::LevelComplete, {S::video, S::applovin, S::heyzap, S::startapp}},
        Order{"Levelquit", &M::Levelquit, {S::heyzap, S::video, S::applovin, S::startapp}},
        Order{"Levelbackpress", &M::Levelbackpress, {S::applovin, S::startapp}},
        Order{"showVideoServiceHeyzap", &M::showVideoServiceHeyzap, {S::video, S::heyzap_untested}},
        Order{"showVideoServiceAdmob", &M::showVideoServiceAdmob, {S::video, S::admob_pending}},
        Order{"showHeyzap", &M::showHeyzap, {S::heyzap}},
        Order{"ShowAdmobHeyzap", &M::ShowAdmobHeyzap, {S::admob, S::heyzap_untested}},
        Order{"showVideoService", &M::showVideoService, {S::video}},
        Order{"ShowAppLovin_has_no_interstitial", &M::ShowAppLovin, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// call is either the bare operation, such as "show_ad", or the whole recorded text with its
// arguments, such as "remove_banner(top)". The longer form also pins down which banner or view is
// meant.
struct ShortcutCase {
  const char* shortcut;
  AdNetwork network;
  const char* call; ///< what the network is asked
};

class Shortcuts : public ::testing::TestWithParam<ShortcutCase> {};

// Several shortcuts name another network than the one they reach.
TEST_P(Shortcuts, ReachTheNetworkTheyAlwaysHave) {
  const ShortcutCase c = GetParam();
  AdsRun run;
  run.fill(AdNetwork::video_service, AdKind::video);
  run.start();
  run.frames(1);
  // The two hide shortcuts for native views need views to hide. The first text makes the medium
  // view and the second the large one, after the start-up's banner and interstitial, which is why
  // the table expects #3 and #4. Swapping these lines would swap the numbers.
  run.manager().loadNativeAd("medium large");
  run.manager().loadNativeAd("large");
  // Loading a native view already hides it once, and the start-up makes calls too, so only the
  // difference tells what the shortcut did.
  const std::size_t before = run.calls(c.network, c.call);
  Component* start_up = run.process.world().find("adInitialize")->components().front().get();
  // The shortcut is called by its name as text. A name the component does not accept must stop the
  // test here, before the counts are compared.
  ASSERT_TRUE(start_up->call(c.shortcut));
  EXPECT_EQ(run.calls(c.network, c.call), before + 1) << c.shortcut;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Shortcuts,
    ::testing::Values(ShortcutCase{"requestAdmobRewarded", AdNetwork::admob, "load_rewarded"},
                      ShortcutCase{"showAdmobRewarded", AdNetwork::startapp, "show_ad"},
                      ShortcutCase{"showstartappRewarded", AdNetwork::startapp, "show_ad"},
                      ShortcutCase{"showAdmobInterstitial", AdNetwork::startapp, "show_ad"},
                      ShortcutCase{"showAdmobBanner", AdNetwork::startapp, "add_banner(standard, top)"},
                      ShortcutCase{"hideAdmobBanner", AdNetwork::startapp, "remove_banner(top)"},
                      ShortcutCase{"showSmallNativeAd", AdNetwork::startapp, "add_banner(automatic, bottom)"},
                      ShortcutCase{"showmediumNativeAd", AdNetwork::startapp, "add_banner(3d, bottom)"},
                      ShortcutCase{"hideSmallNativeAd", AdNetwork::startapp, "remove_banner(bottom)"},
                      ShortcutCase{"hideMediumNativeAd", AdNetwork::admob, "hide_native(#3)"},
                      ShortcutCase{"hideLargeNativeAd", AdNetwork::admob, "hide_native(#4)"},
                      ShortcutCase{"showVideoServiceAD", AdNetwork::video_service, "show(default)"},
                      ShortcutCase{"showHeyzap", AdNetwork::heyzap, "show_interstitial"},
                      ShortcutCase{"showTestSuite", AdNetwork::heyzap, "show_test_suite"},
                      ShortcutCase{"ShowInterstitial", AdNetwork::admob, "load_interstitial"}),
    [](const auto& info) { return std::string(info.param.shortcut); });

} // namespace
} // namespace tav::game
