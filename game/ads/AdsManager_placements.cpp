// Which network's ad shows on which game event, and in which order the
// networks are tried; the combined shows and the rewarded videos. Every
// placement decides afresh from the networks' readiness at the moment of the
// call, shows at most one ad and never holds up its caller.

#include "game/ads/AdsManager.hpp"

#include "platform/log.hpp"
#include "platform/process.hpp"

namespace tav::game {

// [SECTION] the game's events

void AdsManager::onlevelFailnew() {
  if (isAdmobInterstitialAvailable()) {
    interstitialshowadi();
  } else if (video_ready()) {
    ShowVideoServiceAd();
  }
}

void AdsManager::onlevelcompletenew() {
  if (video_ready()) {
    ShowVideoServiceAd();
  } else if (isAdmobInterstitialAvailable()) {
    interstitialshowadi();
  }
}

void AdsManager::onlevelpausenew() { ShowVideoServiceAd(); }

void AdsManager::onlevelquitnew() { ShowVideoServiceAd(); }

void AdsManager::onloadinggame() { interstitialshowadi(); }

// [SECTION] waterfalls: the last step always asks StartApp, which shows what it has

void AdsManager::Levelfail() {
  if (heyzap_available()) {
    heyzapShow();
  } else if (applovin_rewarded_ready()) {
    ShowApLovinRewardedVideo();
  } else if (video_ready()) {
    ShowVideoServiceAd();
  } else {
    ShowStartappRewardedVideo();
  }
}

void AdsManager::LevelComplete() {
  if (video_ready()) {
    ShowVideoServiceAd();
  } else if (applovin_rewarded_ready()) {
    ShowApLovinRewardedVideo();
  } else if (heyzap_available()) {
    heyzapShow();
  } else {
    ShowStartappRewardedVideo();
  }
}

void AdsManager::Levelquit() {
  if (heyzap_available()) {
    heyzapShow();
  } else if (video_ready()) {
    ShowVideoServiceAd();
  } else if (applovin_rewarded_ready()) {
    ShowApLovinRewardedVideo();
  } else {
    ShowStartappRewardedVideo();
  }
}

void AdsManager::Levelbackpress() {
  if (applovin_rewarded_ready()) {
    ShowApLovinRewardedVideo();
  } else {
    ShowStartappRewardedVideo();
  }
}

// [SECTION] combined shows

void AdsManager::showVideoServiceHeyzap() {
  if (video_ready()) {
    ShowVideoServiceAd();
  } else {
    heyzapShow();
  }
}

void AdsManager::showVideoServiceAdmob() {
  if (video_ready()) {
    ShowVideoServiceAd();
  } else {
    ShowInterstitail();
  }
}

void AdsManager::showHeyzap() {
  if (heyzap_available()) {
    heyzapShow();
  }
}

void AdsManager::ShowAdmobHeyzap() {
  if (isAdmobInterstitialAvailable()) {
    interstitialshowadi();
  } else {
    heyzapShow();
  }
  requestInterstitial();
}

// [SECTION] rewarded video

void AdsManager::Rewardedvideo() {
  log().line("hjk");
  if (video_ready()) {
    // Whether this video should pay is left open; it pays nothing.
    networks().video_service().show(zoneId, [](ShowResult /*result*/) {});
  }
}

void AdsManager::showRewardedVideoService() {
  if (video_ready()) {
    ShowRewardedVideoServiceAd();
  }
}

void AdsManager::ShowRewardedVideoServiceAd() {
  if (!video_ready()) {
    log().line("Could not fetch a rewarded video: none is ready.");
    return;
  }
  networks().video_service().show({}, while_alive(&AdsManager::HandleShowResult));
}

void AdsManager::HandleShowResult(ShowResult result) {
  const std::string name(EnumNames<ShowResult>::names[static_cast<std::size_t>(result)]);
  log().line(name);
  if (result == ShowResult::Finished) {
    log().line("Watched full Video . Result was :: " + name);
  } else {
    log().line("No award given. Result was :: " + name);
  }
}

} // namespace tav::game
