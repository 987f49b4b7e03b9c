// The menu's two ways to earn cash from ads: the video-ad service's rewarded
// video pays 100 when watched to the end, and asking for the AdMob
// interstitial while one is loaded pays 50 before it shows. Each offer then
// gives way to a stand-by with a countdown until it comes back. The
// countdowns live with this menu: leaving it ends them, and the next menu
// starts from the scene's offers.

#include "game/menu/ui_manager.hpp"

#include "game/ads/AdsManager.hpp"
#include "game/common/number_text.hpp"
#include "game/common/refs.hpp"
#include "game/state/settings_keys.hpp"
#include "platform/log.hpp"
#include "platform/process.hpp"

#include <cstdint>

namespace tav::game {

namespace {
constexpr std::int32_t interstitial_reward = 50;
constexpr float video_wait_from = 20.0F;
constexpr int video_wait_steps = 18;
constexpr float interstitial_wait_from = 10.0F;
constexpr int interstitial_wait_steps = 10;

void show_countdown(const Ref<Text>& label, float seconds) {
  set_text(label, plain_number(whole_seconds(seconds)));
}
} // namespace

void ui_manager::Rewardedvideomaimmenu() {
  process().log().line("hjk");
  VideoAdService& service = process().ads().networks().video_service();
  if (!service.is_ready()) {
    return;
  }
  video_paying = video_reward;
  // The result may come after this menu is gone; then it changes nothing.
  service.show(zoneId, [self = object().ref_to(*this)](ShowResult result) {
    if (ui_manager* menu = self.get()) {
      menu->HandleShowResult(result);
    }
  });
}

void ui_manager::HandleShowResult(ShowResult result) {
  video_paying = 0;
  if (result != ShowResult::Finished) {
    return;
  }
  add(process().store(), keys::player_cash, video_reward);
  show_cash(); // the cash label would otherwise show the old amount until the menu is next made
  start_routine(videowait());
  set_shown(videooriginalbtn, false);
  set_shown(videoextrabtn, true);
}

void ui_manager::get_50uimanager() {
  AdsManager* ads = AdsManager::Instance(process());
  if (ads == nullptr || !ads->isAdmobInterstitialAvailable()) {
    return;
  }
  // Paid before it shows: the reward does not depend on watching it.
  add(process().store(), keys::player_cash, interstitial_reward);
  show_cash();
  ads->interstitialshowadi();
  start_routine(interstitialwait());
  set_shown(Admoboriginalbtn, false);
  set_shown(Admobextrabtn, true);
}

Routine ui_manager::videowait() {
  videotime = video_wait_from;
  show_countdown(videotext, videotime);
  co_await wait_seconds{1.0};
  for (int i = 0; i < video_wait_steps; ++i) {
    videotime -= 1.0F;
    show_countdown(videotext, videotime);
    co_await wait_seconds{1.0};
  }
  videotime -= 1.0F;
  set_text(videotext, {});
  set_shown(videooriginalbtn, true);
  set_shown(videoextrabtn, false);
}

Routine ui_manager::interstitialwait() {
  intertime = interstitial_wait_from;
  show_countdown(intertext, intertime);
  co_await wait_seconds{1.0};
  for (int i = 0; i < interstitial_wait_steps; ++i) {
    intertime -= 1.0F;
    show_countdown(intertext, intertime);
    co_await wait_seconds{1.0};
  }
  set_text(intertext, {});
  set_shown(Admoboriginalbtn, true);
  set_shown(Admobextrabtn, false);
}

} // namespace tav::game
