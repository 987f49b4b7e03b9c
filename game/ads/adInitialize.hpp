#pragma once
// The ad networks' start-up, on the opening scene. Its creation resets the
// time scale every time its scene loads; the rest runs once per process:
// every network is started with the identifiers the scene configured (or a
// file in the data directory overrides), the AdMob banner shows and a first
// interstitial is asked for a second later. Its operations are one-line
// shortcuts for scene controls; several reach another network than their
// name says, and keep doing so.

#include "platform/ads.hpp"
#include "platform/component.hpp"
#include "platform/globals.hpp"

#include <array>
#include <cstdint>
#include <string_view>
#include <tuple>

namespace tav::game {

class adInitialize final : public ComponentOf<adInitialize> {
public:
  // Identifiers and keys: none in code; the scene or the data directory's file supplies them.
  SecretText BannerId, InterstitialId, videoServiceId, heyzappid, admobRewardedVideo, AppLovin_sdk_Key;
  SecretText smallNativeID;
  std::int32_t smallwidth = 280, smallheight = 80;
  AdPosition smallNativePosition = AdPosition::Top;
  SecretText mediumNativeID;
  std::int32_t mediumwidth = 280, mediumheight = 132;
  AdPosition mediumNativePosition = AdPosition::Top;
  SecretText largeNativeID;
  std::int32_t largewidth = 280, largeheight = 250;
  AdPosition largeNativePosition = AdPosition::Top;

  static constexpr auto fields() {
    using a = adInitialize;
    return std::tuple{field("BannerId", &a::BannerId),
                      field("InterstitialId", &a::InterstitialId),
                      field("videoServiceId", &a::videoServiceId),
                      field("heyzappid", &a::heyzappid),
                      field("admobRewardedVideo", &a::admobRewardedVideo),
                      field("AppLovin_sdk_Key", &a::AppLovin_sdk_Key),
                      field("smallNativeID", &a::smallNativeID),
                      field("smallwidth", &a::smallwidth),
                      field("smallheight", &a::smallheight),
                      field("smallNativePosition", &a::smallNativePosition),
                      field("mediumNativeID", &a::mediumNativeID),
                      field("mediumwidth", &a::mediumwidth),
                      field("mediumheight", &a::mediumheight),
                      field("mediumNativePosition", &a::mediumNativePosition),
                      field("largeNativeID", &a::largeNativeID),
                      field("largewidth", &a::largewidth),
                      field("largeheight", &a::largeheight),
                      field("largeNativePosition", &a::largeNativePosition)};
  }

  void on_create() override;

  // Shortcuts
  void ShowInterstitial();
  void hideInterstitial();
  void requestAdmobRewarded();
  void showAdmobRewarded();
  void showstartappRewarded();
  void showAdmobInterstitial();
  void showAdmobBanner();
  void hideAdmobBanner();
  void showSmallNativeAd();
  void showmediumNativeAd();
  void hideSmallNativeAd();
  void hideMediumNativeAd();
  void hideLargeNativeAd();
  void showVideoServiceAD();
  void showHeyzap();
  void showTestSuite();

  static constexpr auto operations() {
    using Op = Operation<adInitialize>;
    using a = adInitialize;
    return std::array{Op{"ShowInterstitial", &a::ShowInterstitial},
                      Op{"hideInterstitial", &a::hideInterstitial},
                      Op{"requestAdmobRewarded", &a::requestAdmobRewarded},
                      Op{"showAdmobRewarded", &a::showAdmobRewarded},
                      Op{"showstartappRewarded", &a::showstartappRewarded},
                      Op{"showAdmobInterstitial", &a::showAdmobInterstitial},
                      Op{"showAdmobBanner", &a::showAdmobBanner},
                      Op{"hideAdmobBanner", &a::hideAdmobBanner},
                      Op{"showSmallNativeAd", &a::showSmallNativeAd},
                      Op{"showmediumNativeAd", &a::showmediumNativeAd},
                      Op{"hideSmallNativeAd", &a::hideSmallNativeAd},
                      Op{"hideMediumNativeAd", &a::hideMediumNativeAd},
                      Op{"hideLargeNativeAd", &a::hideLargeNativeAd},
                      Op{"showVideoServiceAD", &a::showVideoServiceAD},
                      Op{"showHeyzap", &a::showHeyzap},
                      Op{"showTestSuite", &a::showTestSuite}};
  }

  /// Why `value` cannot be the ads file's `name` ("is no ad position"), or
  /// nothing when it can. An unknown name says "is no setting of the ads file".
  [[nodiscard]] static std::optional<std::string_view> override_problem(std::string_view name,
                                                                        std::string_view value);

private:
  void apply_overrides();
  /// Runs `op` on the manager reached through Instance, if there is one.
  template <class F> void with_manager(F op);
};

/// Process-wide fields of the start-up.
struct adInitialize_record {
  static constexpr std::string_view record_name = "adInitialize";
  bool initializeOnce = true; ///< the start-up has not run yet in this process
  static constexpr auto fields() {
    return std::tuple{field("initializeOnce", &adInitialize_record::initializeOnce)};
  }
};

/// The screen's sleep timeout as the start-up leaves it; a host that can
/// keep its screen on reads it.
struct Screen_record {
  static constexpr std::string_view record_name = "Screen";
  bool neverSleep = false;
  static constexpr auto fields() { return std::tuple{field("neverSleep", &Screen_record::neverSleep)}; }
};

} // namespace tav::game
