#pragma once
// The one ad manager of the process. It wraps the networks behind plain
// operations (show the interstitial if it is loaded ...), lives for the whole
// process and is reached from every scene through Instance. The first
// manager registers itself and survives scene loads; any later one destroys
// its own object. Which ad shows on which game event is the business of the
// placements (AdsManager_placements.cpp); the start-up is adInitialize's.
//
// [SECTION] configuration and state
// [SECTION] access
// [SECTION] AdMob            AdsManager_admob.cpp
// [SECTION] StartApp, Heyzap, AppLovin, the video-ad service   AdsManager_networks.cpp
// [SECTION] placements, waterfalls, combined shows, rewarded video   AdsManager_placements.cpp

#include "platform/ads.hpp"
#include "platform/component.hpp"
#include "platform/globals.hpp"
#include "platform/handle.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

namespace tav {
class Log;
}

namespace tav::game {

/// Something handed to an SDK and kept with the manager: shared with the
/// SDK, and no field view shows it.
template <class T> struct SdkObject {
  std::shared_ptr<T> object;
  static constexpr auto fields() { return std::tuple{}; }
};

class AdsManager final : public ComponentOf<AdsManager> {
public:
  // Listener classes: each only writes its log line.
  class AdEventListenerImplementation final : public StartAppAdEventListener {
  public:
    explicit AdEventListenerImplementation(Log& log) : log_(&log) {}
    void onReceiveAd() override;
    void onFailedToReceiveAd() override;

  private:
    Log* log_;
  };
  class AdDisplayListenerImplementation final : public StartAppAdDisplayListener {
  public:
    explicit AdDisplayListenerImplementation(Log& log) : log_(&log) {}
    void adHidden() override;
    void adDisplayed() override;
    void adClicked() override;

  private:
    Log* log_;
  };
  class VideoListenerImplementation final : public StartAppVideoListener {
  public:
    explicit VideoListenerImplementation(Log& log) : log_(&log) {}
    void onVideoCompleted() override;

  private:
    Log* log_;
  };

  // [SECTION] configuration and state
  AdHandle interstitial = 0;           ///< 0 until start-up creates it
  AdHandle bannerView = 0;             ///< the AdMob banner
  AdHandle rewardBasedVideo = 0;       ///< AdMob's one rewarded-video object, from the first request
  SecretText rewardedVideoID;          ///< the unit id of the last rewarded-video request
  bool showAdmobInsterstitial = false; ///< show the interstitial as soon as it has loaded
  AdHandle nativeExpressAdView = 0, nativeExpressAdViewMedium = 0, nativeExpressAdViewLarge = 0;
  SecretText nativeAdID, MediumNativeAdID, largeNativeAdID;
  std::int32_t Nativewidth = 0, Nativeheight = 0;
  std::int32_t mediumNativewidth = 0, mediumNativeheight = 0;
  std::int32_t largeNativewidth = 0, largeNativeheight = 0;
  AdPosition smallADPos = AdPosition::Top, mediumAdPos = AdPosition::Top, largeAdPos = AdPosition::Top;
  bool smallAdOnce = true, mediumAdOnce = true, largeAdOnce = true; ///< that view is not made yet
  std::string zoneId = "rewardedVideo"; ///< the video-ad service's rewarded placement
  SdkObject<AdEventListenerImplementation> adEventListener;
  SdkObject<VideoListenerImplementation> videoListener;

  static constexpr auto fields() {
    using m = AdsManager;
    return std::tuple{field("interstitial", &m::interstitial),
                      field("bannerView", &m::bannerView),
                      field("rewardBasedVideo", &m::rewardBasedVideo),
                      field("rewardedVideoID", &m::rewardedVideoID),
                      field("showAdmobInsterstitial", &m::showAdmobInsterstitial),
                      field("nativeExpressAdView", &m::nativeExpressAdView),
                      field("nativeExpressAdViewMedium", &m::nativeExpressAdViewMedium),
                      field("nativeExpressAdViewLarge", &m::nativeExpressAdViewLarge),
                      field("nativeAdID", &m::nativeAdID),
                      field("MediumNativeAdID", &m::MediumNativeAdID),
                      field("largeNativeAdID", &m::largeNativeAdID),
                      field("Nativewidth", &m::Nativewidth),
                      field("Nativeheight", &m::Nativeheight),
                      field("mediumNativewidth", &m::mediumNativewidth),
                      field("mediumNativeheight", &m::mediumNativeheight),
                      field("largeNativewidth", &m::largeNativewidth),
                      field("largeNativeheight", &m::largeNativeheight),
                      field("smallADPos", &m::smallADPos),
                      field("mediumAdPos", &m::mediumAdPos),
                      field("largeAdPos", &m::largeAdPos),
                      field("smallAdOnce", &m::smallAdOnce),
                      field("mediumAdOnce", &m::mediumAdOnce),
                      field("largeAdOnce", &m::largeAdOnce),
                      field("zoneId", &m::zoneId),
                      field("adEventListener", &m::adEventListener),
                      field("videoListener", &m::videoListener)};
  }

  void on_create() override;
  void on_first_frame() override;

  // [SECTION] access
  /// The registered manager; when none is, the first one in the loaded
  /// scenes, registered and kept across scene loads. nullptr when there is none.
  [[nodiscard]] static AdsManager* Instance(Process& process);

  // [SECTION] AdMob
  void initAdmobBanner(const SecretText& unit_id);
  void showBanner();
  void hideBanner();
  void initAdmobInterstitial(const SecretText& unit_id);
  void requestInterstitial();
  void ShowInterstitail();
  void HideAdmobInterstitial();
  [[nodiscard]] bool isAdmobInterstitialAvailable() const;
  void interstitialshowadi();
  void RequestRewardBasedVideo(const SecretText& unit_id);
  [[nodiscard]] static AdRequest createAdRequest() { return {}; }
  void ShowRewardBasedVideo();
  void initSmallNativeAd(const SecretText& unit_id, std::int32_t width, std::int32_t height,
                         AdPosition position);
  void initMediumNativeAd(const SecretText& unit_id, std::int32_t width, std::int32_t height,
                          AdPosition position);
  void initLargeNativeAd(const SecretText& unit_id, std::int32_t width, std::int32_t height,
                         AdPosition position);
  void loadNativeAd(const std::string& name);
  void showNativeAds(const std::string& name);
  void hideSmallNativeAd();
  void hideMediumNativeAd();
  void hideLargeNativeAd();
  // AdMob's handlers
  void admobClosed();
  void admobLoaded();
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  void HandleRewardBasedVideoRewarded(const AdReward& reward);
  void HandleRewardBasedVideoClosed();

  // [SECTION] StartApp, Heyzap, AppLovin, the video-ad service
  void InitStartApp();
  void ShowStartappRewardedVideo();
  void ShowStartappStandardBannerAtTop();
  void ShowStartappStandardBannerAtBottom();
  void ShowStartappThreedBannerAtTop();
  void ShowStartappThreedBannerAtBottom();
  void ShowStartappAUTOMATICBannerAtTop();
  void ShowStartappAUTOMATICBannerAtBottom();
  void HideStartappBannerAtTop();
  void HideStartappBannerAtBottom();
  void InitHeyzap(const SecretText& publisher_id);
  void heyzapShow();
  void showTestSuite();
  void InitAppLovin(const SecretText& sdk_key);
  void LoadAppLovin();
  void ShowAppLovin();
  void LoadApLovinRewardedVideo();
  void ShowApLovinRewardedVideo();
  void onAppLovinEventReceived(const std::string& event);
  void InitVideoServiceAds(const SecretText& game_id);
  void ShowVideoServiceAd();
  void showVideoService();

  // [SECTION] placements, waterfalls, combined shows, rewarded video
  void onlevelFailnew();
  void onlevelcompletenew();
  void onlevelpausenew();
  void onlevelquitnew();
  void onloadinggame();
  void Levelfail();
  void LevelComplete();
  void Levelquit();
  void Levelbackpress();
  void showVideoServiceHeyzap();
  void showVideoServiceAdmob();
  void showHeyzap();
  void ShowAdmobHeyzap();
  void Rewardedvideo();
  void showRewardedVideoService();
  void ShowRewardedVideoServiceAd();
  /// The result callback of ShowRewardedVideoServiceAd.
  void HandleShowResult(ShowResult result);

  static constexpr auto operations() {
    using Op = Operation<AdsManager>;
    using m = AdsManager;
    return std::array{Op{"showBanner", &m::showBanner},
                      Op{"hideBanner", &m::hideBanner},
                      Op{"requestInterstitial", &m::requestInterstitial},
                      Op{"ShowInterstitail", &m::ShowInterstitail},
                      Op{"HideAdmobInterstitial", &m::HideAdmobInterstitial},
                      Op{"interstitialshowadi", &m::interstitialshowadi},
                      Op{"ShowRewardBasedVideo", &m::ShowRewardBasedVideo},
                      Op{"loadNativeAd", &m::loadNativeAd},
                      Op{"showNativeAds", &m::showNativeAds},
                      Op{"hideSmallNativeAd", &m::hideSmallNativeAd},
                      Op{"hideMediumNativeAd", &m::hideMediumNativeAd},
                      Op{"hideLargeNativeAd", &m::hideLargeNativeAd},
                      Op{"InitStartApp", &m::InitStartApp},
                      Op{"ShowStartappRewardedVideo", &m::ShowStartappRewardedVideo},
                      Op{"ShowStartappStandardBannerAtTop", &m::ShowStartappStandardBannerAtTop},
                      Op{"ShowStartappStandardBannerAtBottom", &m::ShowStartappStandardBannerAtBottom},
                      Op{"ShowStartappThreedBannerAtTop", &m::ShowStartappThreedBannerAtTop},
                      Op{"ShowStartappThreedBannerAtBottom", &m::ShowStartappThreedBannerAtBottom},
                      Op{"ShowStartappAUTOMATICBannerAtTop", &m::ShowStartappAUTOMATICBannerAtTop},
                      Op{"ShowStartappAUTOMATICBannerAtBottom", &m::ShowStartappAUTOMATICBannerAtBottom},
                      Op{"HideStartappBannerAtTop", &m::HideStartappBannerAtTop},
                      Op{"HideStartappBannerAtBottom", &m::HideStartappBannerAtBottom},
                      Op{"heyzapShow", &m::heyzapShow},
                      Op{"showTestSuite", &m::showTestSuite},
                      Op{"LoadAppLovin", &m::LoadAppLovin},
                      Op{"ShowAppLovin", &m::ShowAppLovin},
                      Op{"LoadApLovinRewardedVideo", &m::LoadApLovinRewardedVideo},
                      Op{"ShowApLovinRewardedVideo", &m::ShowApLovinRewardedVideo},
                      Op{"onAppLovinEventReceived", &m::onAppLovinEventReceived},
                      Op{"ShowVideoServiceAd", &m::ShowVideoServiceAd},
                      Op{"showVideoService", &m::showVideoService},
                      Op{"onlevelFailnew", &m::onlevelFailnew},
                      Op{"onlevelcompletenew", &m::onlevelcompletenew},
                      Op{"onlevelpausenew", &m::onlevelpausenew},
                      Op{"onlevelquitnew", &m::onlevelquitnew},
                      Op{"onloadinggame", &m::onloadinggame},
                      Op{"Levelfail", &m::Levelfail},
                      Op{"LevelComplete", &m::LevelComplete},
                      Op{"Levelquit", &m::Levelquit},
                      Op{"Levelbackpress", &m::Levelbackpress},
                      Op{"showVideoServiceHeyzap", &m::showVideoServiceHeyzap},
                      Op{"showVideoServiceAdmob", &m::showVideoServiceAdmob},
                      Op{"showHeyzap", &m::showHeyzap},
                      Op{"ShowAdmobHeyzap", &m::ShowAdmobHeyzap},
                      Op{"Rewardedvideo", &m::Rewardedvideo},
                      Op{"showRewardedVideoService", &m::showRewardedVideoService},
                      Op{"ShowRewardedVideoServiceAd", &m::ShowRewardedVideoServiceAd}};
  }

private:
  [[nodiscard]] AdNetworks& networks() const;
  [[nodiscard]] Log& log() const;
  [[nodiscard]] bool video_ready() const;
  [[nodiscard]] bool heyzap_available() const;
  [[nodiscard]] bool applovin_rewarded_ready() const;
  /// A handler that calls `handler` on this manager while it lives.
  template <class... Args> [[nodiscard]] auto while_alive(void (AdsManager::*handler)(Args...));
};

/// Process-wide fields of the ad manager.
struct AdsManager_record {
  static constexpr std::string_view record_name = "AdsManager";

  Ref<AdsManager> _instance; ///< the one manager
  bool BannerAtLeft = false; ///< the AdMob banner's corner: top-left, else top-right

  static constexpr auto fields() {
    return std::tuple{field("_instance", &AdsManager_record::_instance, FieldRole::read_only),
                      field("BannerAtLeft", &AdsManager_record::BannerAtLeft)};
  }
};

} // namespace tav::game

#include "platform/object.hpp"

namespace tav::game {

template <class... Args> auto AdsManager::while_alive(void (AdsManager::*handler)(Args...)) {
  // The networks outlive scenes; a handler must not outlive its manager.
  return [self = object().ref_to(*this), handler](Args... args) {
    if (AdsManager* manager = self.get()) {
      (manager->*handler)(args...);
    }
  };
}

} // namespace tav::game
