// StartApp, Heyzap, AppLovin and the video-ad service.

#include "game/ads/AdsManager.hpp"

#include "platform/log.hpp"
#include "platform/process.hpp"

namespace tav::game {

// [SECTION] StartApp

void AdsManager::InitStartApp() {
  // The SDK is started before a rewarded video is asked of it; this first request is what gives a
  // later ShowStartappRewardedVideo something loaded to show.
  networks().startapp().init();
  networks().startapp().load_rewarded(adEventListener.object);
}

void AdsManager::ShowStartappRewardedVideo() {
  StartAppSdk& startapp = networks().startapp();
  // Each show gets its own listener, handed over as a shared pointer so that it can outlive this
  // function.
  startapp.show_ad(std::make_shared<AdDisplayListenerImplementation>(log()));
  // The next video is requested straight after the show, in this order, so that the following call
  // finds one loaded.
  startapp.load_rewarded(adEventListener.object);
}

void AdsManager::ShowStartappStandardBannerAtTop() {
  networks().startapp().add_banner(StartAppBannerType::standard, StartAppBannerPosition::top);
}
void AdsManager::ShowStartappStandardBannerAtBottom() {
  networks().startapp().add_banner(StartAppBannerType::standard, StartAppBannerPosition::bottom);
}
void AdsManager::ShowStartappThreedBannerAtTop() {
  networks().startapp().add_banner(StartAppBannerType::three_d, StartAppBannerPosition::top);
}
void AdsManager::ShowStartappThreedBannerAtBottom() {
  networks().startapp().add_banner(StartAppBannerType::three_d, StartAppBannerPosition::bottom);
}
void AdsManager::ShowStartappAUTOMATICBannerAtTop() {
  networks().startapp().add_banner(StartAppBannerType::automatic, StartAppBannerPosition::top);
}
void AdsManager::ShowStartappAUTOMATICBannerAtBottom() {
  networks().startapp().add_banner(StartAppBannerType::automatic, StartAppBannerPosition::bottom);
}
void AdsManager::HideStartappBannerAtTop() {
  // Only the position is passed, so the same call serves whichever of the three banner types was
  // added at the top.
  networks().startapp().remove_banner(StartAppBannerPosition::top);
}
void AdsManager::HideStartappBannerAtBottom() {
  networks().startapp().remove_banner(StartAppBannerPosition::bottom);
}

// [SECTION] Heyzap

void AdsManager::InitHeyzap(const SecretText& publisher_id) {
  networks().heyzap().start(publisher_id);
  // Fetching right after the start gives heyzap_available() a chance to turn true before the first
  // show.
  networks().heyzap().fetch_interstitial();
}

void AdsManager::heyzapShow() {
  // No availability test here: some callers test first, the others leave it to Heyzap.
  networks().heyzap().show_interstitial();
  // A new fetch follows every show, including one made while no interstitial was available.
  networks().heyzap().fetch_interstitial();
}

void AdsManager::showTestSuite() { networks().heyzap().show_test_suite(); }

bool AdsManager::heyzap_available() const { return networks().heyzap().interstitial_available(); }

// [SECTION] AppLovin

void AdsManager::InitAppLovin(const SecretText& sdk_key) {
  // The key has to be in place before initialize_sdk() runs, since the SDK is initialized with it.
  networks().applovin().set_sdk_key(sdk_key);
  networks().applovin().initialize_sdk();
}

void AdsManager::LoadAppLovin() { networks().applovin().preload_interstitial(); }

void AdsManager::ShowAppLovin() {
  AppLovinSdk& applovin = networks().applovin();
  // With nothing preloaded this neither shows nor requests an ad, so LoadAppLovin has to have run
  // first; after that each show preloads its successor.
  if (applovin.has_preloaded_interstitial()) {
    applovin.show_interstitial();
    applovin.preload_interstitial();
  }
}

void AdsManager::LoadApLovinRewardedVideo() { networks().applovin().load_rewarded(); }

void AdsManager::ShowApLovinRewardedVideo() {
  // No reload follows here, unlike the interstitial: onAppLovinEventReceived loads the next video
  // once this one is hidden.
  if (applovin_rewarded_ready()) {
    networks().applovin().show_rewarded();
  }
}

bool AdsManager::applovin_rewarded_ready() const { return networks().applovin().rewarded_ready(); }

void AdsManager::onAppLovinEventReceived(const std::string& event) {
  // Tested in this order, so a text holding the reward and the hiding
  // together counts as the reward and loads nothing.
  const auto holds = [&event](std::string_view text) { return event.find(text) != std::string::npos; };
  // These events end the handling without a new request; in particular, a failed load is not
  // retried from here.
  if (holds("REWARDAPPROVEDINFO") || holds("LOADEDREWARDED") || holds("LOADREWARDEDFAILED")) {
    return;
  }
  if (holds("HIDDENREWARDED")) {
    LoadApLovinRewardedVideo();
  }
}

// [SECTION] the video-ad service

void AdsManager::InitVideoServiceAds(const SecretText& game_id) {
  VideoAdService& service = networks().video_service();
  // Repeated calls are harmless to a running service: once it is initialized, a further call does
  // nothing and its game_id is ignored.
  if (!service.is_initialized()) {
    service.initialize(game_id, false);
  }
}

bool AdsManager::video_ready() const { return networks().video_service().is_ready(); }

void AdsManager::ShowVideoServiceAd() {
  // Callers such as onlevelpausenew make no test of their own and rely on this one to skip the
  // show when no video is ready.
  if (video_ready()) {
    networks().video_service().show({}, {});
  }
}

void AdsManager::showVideoService() { ShowVideoServiceAd(); }

} // namespace tav::game
