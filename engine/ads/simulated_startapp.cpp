/*
 * Runs one video slot and two fixed banner slots through their loads and shows. load_rewarded and
 * add_banner begin loads, complete_loads settles them, and show_ad passes a loaded video to the
 * shared AdCore, which comes back through end_video. Three listeners split the news: the one from
 * load_rewarded hears the fill, the one from show_ad hears display, click and hiding, and the one
 * from set_video_listener hears completion. Their calls are posted through the core.
 */
#include "engine/ads/simulated_startapp.hpp"

#include <algorithm>

namespace tav::engine {

namespace {
// Indexed by the value of StartAppBannerType in add_banner, so the order here must match the
// enumerators.
constexpr std::array<std::string_view, 3> type_names{"automatic", "standard", "3d"};
std::string_view position_name(StartAppBannerPosition position) {
  return position == StartAppBannerPosition::top ? "top" : "bottom";
}
} // namespace

SimulatedStartApp::SimulatedStartApp(AdCore& core)
    : core_(&core), book_(core, {AdKind::rewarded, AdKind::banner}) {
  video_.view.kind = AdKind::rewarded;
  for (std::size_t i = 0; i < banners_.size(); ++i) {
    banners_[i].view.kind = AdKind::banner;
    banners_[i].view.at_top = i == 0;
    banners_[i].view.size = standard_banner;
  }
}

void SimulatedStartApp::init() {
  book_.record("init()");
  started_ = true;
}

void SimulatedStartApp::load_rewarded(std::shared_ptr<StartAppAdEventListener> listener) {
  book_.record("load_rewarded()");
  // A later call replaces the listener, and complete_loads tells whichever one is held when the
  // load settles.
  load_listener_ = std::move(listener);
  book_.begin_load(video_);
}

void SimulatedStartApp::show_ad(std::shared_ptr<StartAppAdDisplayListener> listener) {
  book_.record("show_ad()");
  if (video_.view.state != AdState::loaded || core_->screen_busy()) {
    return; // StartApp has nothing to show: the listener hears nothing
  }
  video_.view.state = AdState::showing;
  if (listener) {
    core_->post([listener] { listener->adDisplayed(); });
  }
  const ProfileLooks& looks = core_->looks();
  ShowingAd ad{AdNetwork::startapp, AdKind::rewarded,    true, {}, 0.0,
               looks.video_length,  looks.video_closable};
  // Both callbacks share ownership of the listener, so it lives on for the ad's ending even if the
  // caller lets go of it.
  core_->show_full_screen(
      ad, [this, listener](AdEnding ending) { return end_video(ending, listener); },
      [this, listener] {
        if (listener) {
          core_->post([listener] { listener->adClicked(); });
        }
      });
}

// The video listener hears of a finished video only, and its call is posted before adHidden, which
// goes out for any ending. A skipped video thus gives adHidden alone.
bool SimulatedStartApp::end_video(AdEnding ending,
                                  const std::shared_ptr<StartAppAdDisplayListener>& listener) {
  video_.view.state = AdState::closed;
  if (ending == AdEnding::finished && video_listener_) {
    core_->post([l = video_listener_] { l->onVideoCompleted(); });
  }
  if (listener) {
    core_->post([listener] { listener->adHidden(); });
  }
  if (video_.reload_after_close) {
    video_.reload_after_close = false;
    book_.begin_load(video_);
  }
  return true;
}

void SimulatedStartApp::set_video_listener(std::shared_ptr<StartAppVideoListener> listener) {
  book_.record("set_video_listener()");
  video_listener_ = std::move(listener);
}

void SimulatedStartApp::add_banner(StartAppBannerType type, StartAppBannerPosition position) {
  book_.record("add_banner(" + std::string(type_names[static_cast<std::size_t>(type)]) + ", " +
               std::string(position_name(position)) + ")");
  // Adding at an occupied position reuses its slot: the new type replaces the old one and
  // begin_load is called again.
  AdSlot& banner = banners_[position == StartAppBannerPosition::top ? 0 : 1];
  banner.view.banner_type = type;
  banner.view.visible = true;
  book_.begin_load(banner);
}

void SimulatedStartApp::remove_banner(StartAppBannerPosition position) {
  book_.record("remove_banner(" + std::string(position_name(position)) + ")");
  AdSlot& banner = banners_[position == StartAppBannerPosition::top ? 0 : 1];
  // Both fields are reset because views lists a banner when either one is set.
  banner.view.visible = false;
  banner.view.state = AdState::none;
}

void SimulatedStartApp::complete_loads() {
  if (core_->due(video_)) {
    const bool filled = core_->draw_fill(book_.settings(AdKind::rewarded)->fill);
    video_.view.state = filled ? AdState::loaded : AdState::failed;
    if (load_listener_) {
      core_->post([l = load_listener_, filled] { filled ? l->onReceiveAd() : l->onFailedToReceiveAd(); });
    }
  }
  // Banners have no listener, so a fill or a failure shows in their state alone.
  for (AdSlot& banner : banners_) {
    if (core_->due(banner)) {
      banner.view.state =
          core_->draw_fill(book_.settings(AdKind::banner)->fill) ? AdState::loaded : AdState::failed;
    }
  }
}

std::vector<AdView> SimulatedStartApp::views() const {
  std::vector<AdView> out{video_.view};
  for (const AdSlot& banner : banners_) {
    if (banner.view.visible || banner.view.state != AdState::none) {
      out.push_back(banner.view);
    }
  }
  return out;
}

// The strip is raised and never lowered: with a loaded banner 50 high, a middle of 30 becomes 50
// and one of 90 stays 90.
void SimulatedStartApp::reach_down(TopStrips& strips) const {
  // Its top banner is centred along the top.
  const AdView& top = banners_[0].view;
  if (top.visible && top.state == AdState::loaded && top.at_top) {
    strips.middle = std::max(strips.middle, static_cast<float>(top.size.height));
  }
}

} // namespace tav::engine
