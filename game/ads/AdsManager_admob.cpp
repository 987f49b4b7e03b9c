// AdMob: the banner, the interstitial with its pending show, the one
// rewarded-video object and the native views of three sizes.

#include "game/ads/AdsManager.hpp"

#include "platform/log.hpp"
#include "platform/portable.hpp"
#include "platform/process.hpp"

#include <charconv>

namespace tav::game {

namespace {
/// A reward's amount as a plain decimal number (10, 2.5); amounts are small
/// and short, so a float's shortest digits are theirs.
std::string amount_text(double amount) {
  // The cast to float drops the noise a widened float carries: 0.1f held as a double prints as
  // 0.10000000149011612, but as a float again it gives 0.1. The text is not null-terminated, so
  // the returned end pointer marks its length.
  std::array<char, 32> buffer{};
  const auto end =
      portable::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<float>(amount)).ptr;
  return {buffer.data(), end};
}
} // namespace

// The corner is read once, when the banner is created; changing BannerAtLeft later does not move
// an existing banner. The banner is hidden right after its load is requested, so it waits for
// showBanner.
void AdsManager::initAdmobBanner(const SecretText& unit_id) {
  const bool at_left = process().globals().get<AdsManager_record>().BannerAtLeft;
  AdMobSdk& admob = networks().admob();
  bannerView =
      admob.create_banner(unit_id, standard_banner, at_left ? AdPosition::TopLeft : AdPosition::TopRight);
  admob.load_banner(bannerView, createAdRequest());
  admob.hide_banner(bannerView);
}

void AdsManager::showBanner() {
  if (bannerView != 0) {
    networks().admob().show_banner(bannerView);
  }
}

void AdsManager::hideBanner() {
  if (bannerView != 0) {
    networks().admob().hide_banner(bannerView);
  }
}

void AdsManager::initAdmobInterstitial(const SecretText& unit_id) {
  AdMobSdk& admob = networks().admob();
  interstitial = admob.create_interstitial(unit_id);
  admob.load_interstitial(interstitial, createAdRequest());
  // These two handlers drive the cycle: closing an interstitial requests the next one, and a
  // finished load shows it only if a show is pending.
  admob.on_interstitial_closed(interstitial, while_alive(&AdsManager::admobClosed));
  admob.on_interstitial_loaded(interstitial, while_alive(&AdsManager::admobLoaded));
}

void AdsManager::requestInterstitial() {
  if (interstitial != 0) {
    networks().admob().load_interstitial(interstitial, createAdRequest());
  }
}

// Shows at once when an ad is loaded. Otherwise the wish is kept in showAdmobInsterstitial and
// admobLoaded fulfils it. Before initAdmobInterstitial has run, the request does nothing but the
// flag stays set, so the first ad to load after start-up is shown straight away.
void AdsManager::ShowInterstitail() {
  if (isAdmobInterstitialAvailable()) {
    networks().admob().show_interstitial(interstitial);
    return;
  }
  showAdmobInsterstitial = true;
  requestInterstitial();
}

// Cancels a pending show only; an interstitial already on screen is not touched.
void AdsManager::HideAdmobInterstitial() { showAdmobInsterstitial = false; }

bool AdsManager::isAdmobInterstitialAvailable() const {
  return interstitial != 0 && networks().admob().interstitial_loaded(interstitial);
}

// Unlike ShowInterstitail, this leaves no pending show and starts no load when nothing is ready.
void AdsManager::interstitialshowadi() {
  if (isAdmobInterstitialAvailable()) {
    networks().admob().show_interstitial(interstitial);
  }
}

void AdsManager::admobLoaded() {
  if (showAdmobInsterstitial) {
    // Cleared before showing, so one wish gives one show. The load that admobClosed starts
    // afterwards arrives here with the flag false and simply stays ready.
    showAdmobInsterstitial = false;
    networks().admob().show_interstitial(interstitial);
  }
}

void AdsManager::admobClosed() {
  log().line("interstitial closed.");
  requestInterstitial();
}

void AdsManager::RequestRewardBasedVideo(const SecretText& unit_id) {
  // ShowRewardBasedVideo and HandleRewardBasedVideoClosed pass rewardedVideoID itself, so unit_id
  // may refer to the very field assigned here. Clearing the field first would lose the id.
  rewardedVideoID = unit_id;
  AdMobSdk& admob = networks().admob();
  // Has to be read before the next line stores the handle, or the first request would no longer be
  // recognised and the handlers would not be attached.
  const bool first_request = rewardBasedVideo == 0;
  rewardBasedVideo = admob.rewarded_video();
  if (first_request) {
    // Attached once: every later request reuses AdMob's one object, and a
    // second set of handlers would hear every event twice.
    admob.attach_rewarded_handlers({while_alive(&AdsManager::HandleRewardBasedVideoLoaded),
                                    while_alive(&AdsManager::HandleRewardBasedVideoFailedToLoad),
                                    while_alive(&AdsManager::HandleRewardBasedVideoOpened),
                                    while_alive(&AdsManager::HandleRewardBasedVideoStarted),
                                    while_alive(&AdsManager::HandleRewardBasedVideoRewarded),
                                    while_alive(&AdsManager::HandleRewardBasedVideoClosed)});
  }
  admob.load_rewarded(createAdRequest(), unit_id);
}

// When no video is ready this only starts a load with the last unit id. No pending show is
// remembered, unlike for the interstitial, so the caller has to ask again later.
void AdsManager::ShowRewardBasedVideo() {
  if (rewardBasedVideo != 0 && networks().admob().rewarded_loaded()) {
    networks().admob().show_rewarded();
    return;
  }
  RequestRewardBasedVideo(rewardedVideoID);
  log().line("Reward based video ad is not ready yet.");
}

void AdsManager::HandleRewardBasedVideoLoaded() {
  log().line("HandleRewardBasedVideoLoaded event received.");
}

void AdsManager::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  log().line("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}

void AdsManager::HandleRewardBasedVideoOpened() { log().line("HandleRewardBasedVideoOpened event received"); }

void AdsManager::HandleRewardBasedVideoStarted() {
  log().line("HandleRewardBasedVideoStarted event received");
}

void AdsManager::HandleRewardBasedVideoRewarded(const AdReward& reward) {
  // Only noted: the game pays for ads in the menu, never here.
  log().line("HandleRewardBasedVideoRewarded event received for " + amount_text(reward.amount) + " " +
             reward.type);
}

void AdsManager::HandleRewardBasedVideoClosed() {
  log().line("HandleRewardBasedVideoClosed event received");
  // Loads the next video with the same unit id as soon as this one is closed.
  RequestRewardBasedVideo(rewardedVideoID);
}

// [SECTION] native views

namespace {
enum class NativeSize { small, medium, large, none };

/// The size a name asks for: the first of "small", "medium", "large" it holds.
NativeSize native_size(std::string_view name) {
  // The match is on substrings, is case-sensitive and follows the order of the tests:
  // "small_large" gives small, while "Small" gives none.
  if (name.find("small") != std::string_view::npos) {
    return NativeSize::small;
  }
  if (name.find("medium") != std::string_view::npos) {
    return NativeSize::medium;
  }
  if (name.find("large") != std::string_view::npos) {
    return NativeSize::large;
  }
  return NativeSize::none;
}
} // namespace

// An empty id leaves the fields and the view as they were. The fields must be set before
// loadNativeAd, which reads them when it creates the view. A second call stores new values and
// loads again, but the view already made keeps its old id, size and position. The medium and large
// versions work the same way.
void AdsManager::initSmallNativeAd(const SecretText& unit_id, std::int32_t width, std::int32_t height,
                                   AdPosition position) {
  if (unit_id.empty()) {
    return;
  }
  nativeAdID = unit_id;
  Nativewidth = width;
  Nativeheight = height;
  smallADPos = position;
  loadNativeAd("small");
}

void AdsManager::initMediumNativeAd(const SecretText& unit_id, std::int32_t width, std::int32_t height,
                                    AdPosition position) {
  if (unit_id.empty()) {
    return;
  }
  MediumNativeAdID = unit_id;
  mediumNativewidth = width;
  mediumNativeheight = height;
  mediumAdPos = position;
  loadNativeAd("medium");
}

void AdsManager::initLargeNativeAd(const SecretText& unit_id, std::int32_t width, std::int32_t height,
                                   AdPosition position) {
  if (unit_id.empty()) {
    return;
  }
  largeNativeAdID = unit_id;
  largeNativewidth = width;
  largeNativeheight = height;
  largeAdPos = position;
  loadNativeAd("large");
}

// Picks the fields of one size, then runs the same steps for each of them. The view and its flag
// are taken by pointer so that the shared code below writes back to the manager's own fields. A
// name without a known size changes nothing.
void AdsManager::loadNativeAd(const std::string& name) {
  struct Size {
    AdHandle* view;
    bool* once;
    const SecretText* id;
    std::int32_t width, height;
    AdPosition position;
  };
  Size size{};
  switch (native_size(name)) {
  case NativeSize::small:
    size = {&nativeExpressAdView, &smallAdOnce, &nativeAdID, Nativewidth, Nativeheight, smallADPos};
    break;
  case NativeSize::medium:
    size = {&nativeExpressAdViewMedium, &mediumAdOnce,      &MediumNativeAdID,
            mediumNativewidth,          mediumNativeheight, mediumAdPos};
    break;
  case NativeSize::large:
    size = {&nativeExpressAdViewLarge, &largeAdOnce,      &largeNativeAdID,
            largeNativewidth,          largeNativeheight, largeAdPos};
    break;
  case NativeSize::none:
    return;
  }
  AdMobSdk& admob = networks().admob();
  // The flag lets only the first load of a size create its view; later loads reuse the handle.
  // That first load fixes id, size and position, so the size's init method belongs before it.
  if (*size.once) {
    *size.view = admob.create_native(*size.id, {size.width, size.height}, size.position);
  }
  *size.once = false;
  admob.load_native(*size.view, createAdRequest());
  // Every load ends hidden, even if the view was on screen before; showNativeAds therefore shows
  // it after loading.
  admob.hide_native(*size.view);
}

void AdsManager::showNativeAds(const std::string& name) {
  loadNativeAd(name);
  // The handle is read only after loadNativeAd, because that call may just have created it; read
  // earlier, it would still be 0 on the first show. Each show also requests a fresh ad.
  AdHandle view = 0;
  switch (native_size(name)) {
  case NativeSize::small:
    view = nativeExpressAdView;
    break;
  case NativeSize::medium:
    view = nativeExpressAdViewMedium;
    break;
  case NativeSize::large:
    view = nativeExpressAdViewLarge;
    break;
  case NativeSize::none:
    return;
  }
  if (view != 0) {
    networks().admob().show_native(view);
  }
}

// Hiding keeps the view and its handle, so a later showNativeAds reuses them. Before the first
// load the handle is 0 and nothing happens.
void AdsManager::hideSmallNativeAd() {
  if (nativeExpressAdView != 0) {
    networks().admob().hide_native(nativeExpressAdView);
  }
}

void AdsManager::hideMediumNativeAd() {
  if (nativeExpressAdViewMedium != 0) {
    networks().admob().hide_native(nativeExpressAdViewMedium);
  }
}

void AdsManager::hideLargeNativeAd() {
  if (nativeExpressAdViewLarge != 0) {
    networks().admob().hide_native(nativeExpressAdViewLarge);
  }
}

} // namespace tav::game
