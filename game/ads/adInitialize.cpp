/*
 * Starts the ad networks once per process and then offers the game plain calls for showing and
 * hiding ads. on_create first lays the player's overrides over this object's own settings, then
 * passes the resulting ids, sizes and positions to the AdsManager, network by network. The tables
 * of setting names drive both the check of an override and its application, so the two accept the
 * same names. The calls further down keep no state: each looks the manager up afresh through
 * with_manager and forwards to it.
 */
#include "game/ads/adInitialize.hpp"

#include "game/ads/AdsManager.hpp"
#include "game/common/operation_names.hpp"
#include "platform/log.hpp"
#include "platform/process.hpp"

#include <charconv>
#include <optional>

namespace tav::game {

namespace {
// A new setting needs only a row here, but the array's length must grow with it. A length larger
// than the number of rows would leave entries with an empty name and a null member pointer, which
// apply_overrides could write through.
constexpr std::array<std::pair<std::string_view, SecretText adInitialize::*>, 9> secret_settings{{
    {"BannerId", &adInitialize::BannerId},
    {"InterstitialId", &adInitialize::InterstitialId},
    {"videoServiceId", &adInitialize::videoServiceId},
    {"heyzappid", &adInitialize::heyzappid},
    {"admobRewardedVideo", &adInitialize::admobRewardedVideo},
    {"AppLovin_sdk_Key", &adInitialize::AppLovin_sdk_Key},
    {"smallNativeID", &adInitialize::smallNativeID},
    {"mediumNativeID", &adInitialize::mediumNativeID},
    {"largeNativeID", &adInitialize::largeNativeID},
}};
constexpr std::array<std::pair<std::string_view, std::int32_t adInitialize::*>, 6> size_settings{{
    {"smallwidth", &adInitialize::smallwidth},
    {"smallheight", &adInitialize::smallheight},
    {"mediumwidth", &adInitialize::mediumwidth},
    {"mediumheight", &adInitialize::mediumheight},
    {"largewidth", &adInitialize::largewidth},
    {"largeheight", &adInitialize::largeheight},
}};
constexpr std::array<std::pair<std::string_view, AdPosition adInitialize::*>, 3> position_settings{{
    {"smallNativePosition", &adInitialize::smallNativePosition},
    {"mediumNativePosition", &adInitialize::mediumNativePosition},
    {"largeNativePosition", &adInitialize::largeNativePosition},
}};

// The whole text must be one decimal number from 1 to 10000: "320" gives 320, while "320px",
// "+320", "0", "10001" and an empty text give nothing. A number too big for 32 bits is refused by
// from_chars itself.
std::optional<std::int32_t> size_of(std::string_view text) {
  constexpr std::int32_t largest_size = 10'000;
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value <= 0 || value > largest_size) {
    return std::nullopt;
  }
  return value;
}

// The match is exact, including case. The index becomes the enum value, so the names must stand in
// the order of the enumerators, counted from 0.
std::optional<AdPosition> position_of(std::string_view text) {
  const auto& names = EnumNames<AdPosition>::names;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == text) {
      return static_cast<AdPosition>(i);
    }
  }
  return std::nullopt;
}
} // namespace

// No value means the setting is fine; otherwise the text completes a sentence about it. The texts
// are literals, so the returned view stays valid. A secret is accepted whatever its value, since
// only its name can be checked.
std::optional<std::string_view> adInitialize::override_problem(std::string_view name,
                                                               std::string_view value) {
  for (const auto& setting : secret_settings) {
    if (setting.first == name) {
      return std::nullopt;
    }
  }
  for (const auto& setting : size_settings) {
    if (setting.first == name) {
      return size_of(value) ? std::nullopt : std::optional<std::string_view>("is no size from 1 to 10000");
    }
  }
  for (const auto& setting : position_settings) {
    if (setting.first == name) {
      return position_of(value) ? std::nullopt : std::optional<std::string_view>("is no ad position");
    }
  }
  return "is no setting of the ads file";
}

// A size or position that does not parse leaves the member as it was. If a name comes twice, the
// later fitting value stands.
void adInitialize::apply_overrides() {
  // The reader has told the player of each bad line already; what fits is taken.
  for (const auto& [name, text] : process().ads().overrides()) {
    for (const auto& [setting, member] : secret_settings) {
      if (setting == name) {
        (this->*member).value = text;
      }
    }
    for (const auto& [setting, member] : size_settings) {
      if (const auto size = size_of(text); setting == name && size) {
        this->*member = *size;
      }
    }
    for (const auto& [setting, member] : position_settings) {
      if (const auto position = position_of(text); setting == name && position) {
        this->*member = *position;
      }
    }
  }
}

// Does nothing when there is no manager. The operation runs before this returns, so a lambda may
// capture this or locals by reference.
template <class F> void adInitialize::with_manager(F op) {
  if (AdsManager* manager = AdsManager::Instance(process())) {
    op(*manager);
  }
}

// The time scale is reset for every object created, ahead of the once-only test; the rest runs for
// the first object alone.
void adInitialize::on_create() {
  Process& p = process();
  p.clock().set_time_scale(1.0F);
  auto& once = p.globals().get<adInitialize_record>();
  if (!once.initializeOnce) {
    return;
  }
  // Cleared before the manager is looked up, so a start without a manager is not tried again by a
  // later object.
  once.initializeOnce = false;
  // Must come before the init calls below, which read the members it changes.
  apply_overrides();
  p.globals().get<AdsManager_record>().BannerAtLeft = true;
  p.ads().networks().startapp().init();
  AdsManager* manager = AdsManager::Instance(p);
  if (manager == nullptr) {
    p.log().line("adInitialize: no AdsManager in the scene; the ad networks are not started");
    return;
  }
  manager->initAdmobBanner(BannerId);
  manager->initAdmobInterstitial(InterstitialId);
  manager->InitVideoServiceAds(videoServiceId);
  manager->InitHeyzap(heyzappid);
  manager->InitAppLovin(AppLovin_sdk_Key);
  manager->LoadAppLovin();
  manager->LoadApLovinRewardedVideo();
  manager->initSmallNativeAd(smallNativeID, smallwidth, smallheight, smallNativePosition);
  manager->initMediumNativeAd(mediumNativeID, mediumwidth, mediumheight, mediumNativePosition);
  manager->initLargeNativeAd(largeNativeID, largewidth, largeheight, largeNativePosition);
  // ShowInterstitial looks the manager up again when it runs, so nothing from this call has to
  // stay alive until then.
  invoke(operation_name<&adInitialize::ShowInterstitial>, 1.0);
  p.globals().get<Screen_record>().neverSleep = true;
  manager->showBanner();
}

void adInitialize::ShowInterstitial() {
  with_manager([](AdsManager& m) { m.ShowInterstitail(); });
}
void adInitialize::hideInterstitial() {
  with_manager([](AdsManager& m) { m.HideAdmobInterstitial(); });
}
void adInitialize::requestAdmobRewarded() {
  with_manager([this](AdsManager& m) { m.RequestRewardBasedVideo(admobRewardedVideo); });
}
// The next three reach StartApp, whatever their names say.
void adInitialize::showAdmobRewarded() {
  with_manager([](AdsManager& m) { m.ShowStartappRewardedVideo(); });
}
void adInitialize::showstartappRewarded() {
  with_manager([](AdsManager& m) { m.ShowStartappRewardedVideo(); });
}
void adInitialize::showAdmobInterstitial() {
  with_manager([](AdsManager& m) { m.ShowStartappRewardedVideo(); });
}
// This and hideAdmobBanner also work on StartApp's top banner, not on AdMob's.
void adInitialize::showAdmobBanner() {
  with_manager([](AdsManager& m) { m.ShowStartappStandardBannerAtTop(); });
}
void adInitialize::hideAdmobBanner() {
  with_manager([](AdsManager& m) { m.HideStartappBannerAtTop(); });
}
void adInitialize::showSmallNativeAd() {
  with_manager([](AdsManager& m) { m.ShowStartappAUTOMATICBannerAtBottom(); });
}
void adInitialize::showmediumNativeAd() {
  with_manager([](AdsManager& m) { m.ShowStartappThreedBannerAtBottom(); });
}
void adInitialize::hideSmallNativeAd() {
  with_manager([](AdsManager& m) { m.HideStartappBannerAtBottom(); });
}
void adInitialize::hideMediumNativeAd() {
  with_manager([](AdsManager& m) { m.hideMediumNativeAd(); });
}
void adInitialize::hideLargeNativeAd() {
  with_manager([](AdsManager& m) { m.hideLargeNativeAd(); });
  // Written even when there is no manager, as it stands outside the forwarded call.
  process().log().line("hide large native ad");
}
void adInitialize::showVideoServiceAD() {
  with_manager([](AdsManager& m) { m.ShowVideoServiceAd(); });
}
// Goes straight to heyzapShow, without the availability test that the manager's own showHeyzap
// makes first.
void adInitialize::showHeyzap() {
  with_manager([](AdsManager& m) { m.heyzapShow(); });
}
void adInitialize::showTestSuite() {
  with_manager([](AdsManager& m) { m.showTestSuite(); });
}

} // namespace tav::game
