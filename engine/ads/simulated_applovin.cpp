/*
 * Simulates AppLovin with one interstitial and one rewarded slot, addressed without handles. The
 * game hears of loads, shows and closings as plain event texts, which go through the core's queue
 * to the sender. Preloading starts a wait, complete_loads settles it, and showing gives the core a
 * callback that leads to end.
 */
#include "engine/ads/simulated_applovin.hpp"

namespace tav::engine {

SimulatedAppLovin::SimulatedAppLovin(AdCore& core, Sender send)
    : core_(&core), book_(core, {AdKind::interstitial, AdKind::rewarded}), send_(std::move(send)) {
  // Both kinds must be set before use: the book finds load settings by them, and end chooses its
  // texts by them.
  interstitial_.view.kind = AdKind::interstitial;
  rewarded_.view.kind = AdKind::rewarded;
}

void SimulatedAppLovin::send_later(std::string text) {
  // The event owns its text but refers to this object, which must still exist when the queue runs.
  // Without a sender the text is dropped.
  core_->post([this, text = std::move(text)] {
    if (send_) {
      send_(text);
    }
  });
}

void SimulatedAppLovin::set_sdk_key(const SecretText& key) {
  book_.record(std::string("set_sdk_key(") + (key.empty() ? "no key" : "key set") + ")");
}

void SimulatedAppLovin::initialize_sdk() {
  book_.record("initialize_sdk()");
  started_ = true;
}

void SimulatedAppLovin::preload_interstitial() {
  book_.record("preload_interstitial()");
  book_.begin_load(interstitial_);
}

bool SimulatedAppLovin::has_preloaded_interstitial() const {
  return interstitial_.view.state == AdState::loaded;
}

void SimulatedAppLovin::show_interstitial() {
  book_.record("show_interstitial()");
  // The slot must be loaded and the screen free; otherwise nothing is sent and a loaded ad stays
  // loaded.
  if (interstitial_.view.state != AdState::loaded || core_->screen_busy()) {
    return;
  }
  interstitial_.view.state = AdState::showing;
  send_later("DISPLAYEDINTER");
  // The ending is checked before end is called, because end closes the slot at once. A refused
  // ending must leave the interstitial showing.
  core_->show_full_screen(
      ShowingAd{AdNetwork::applovin, AdKind::interstitial, false, {}, 0.0, 0.0, 0.0},
      [this](AdEnding ending) { return ending == AdEnding::closed && end(interstitial_, ending); });
}

void SimulatedAppLovin::load_rewarded() {
  book_.record("load_rewarded()");
  book_.begin_load(rewarded_);
}

bool SimulatedAppLovin::rewarded_ready() const { return rewarded_.view.state == AdState::loaded; }

void SimulatedAppLovin::show_rewarded() {
  book_.record("show_rewarded()");
  if (rewarded_.view.state != AdState::loaded || core_->screen_busy()) {
    return;
  }
  rewarded_.view.state = AdState::showing;
  send_later("DISPLAYEDREWARDED");
  const ProfileLooks& looks = core_->looks();
  // Unlike the interstitial, each ending is passed on to end, which decides about the reward.
  core_->show_full_screen(
      ShowingAd{
          AdNetwork::applovin, AdKind::rewarded, true, {}, 0.0, looks.video_length, looks.video_closable},
      [this](AdEnding ending) { return end(rewarded_, ending); });
}

bool SimulatedAppLovin::end(AdSlot& slot, AdEnding ending) {
  slot.view.state = AdState::closed;
  if (slot.view.kind == AdKind::rewarded) {
    // A finished video sends REWARDAPPROVEDINFO and then HIDDENREWARDED; one ended otherwise sends
    // only HIDDENREWARDED.
    if (ending == AdEnding::finished) {
      send_later("REWARDAPPROVEDINFO");
    }
    send_later("HIDDENREWARDED");
  } else {
    send_later("HIDDENINTER");
  }
  // Must follow the change to closed, since begin_load only sets the flag again while the slot is
  // showing.
  if (slot.reload_after_close) {
    slot.reload_after_close = false;
    book_.begin_load(slot);
  }
  return true;
}

void SimulatedAppLovin::complete_loads() {
  // When both slots are due the interstitial draws first, so this order matters for repeating a
  // seeded run.
  if (core_->due(interstitial_)) {
    const bool filled = core_->draw_fill(book_.settings(AdKind::interstitial)->fill);
    // The state changes now and the text goes out later, so a game reacting to LOADEDINTER already
    // finds the ad loaded.
    interstitial_.view.state = filled ? AdState::loaded : AdState::failed;
    send_later(filled ? "LOADEDINTER" : "LOADINTERFAILED");
  }
  if (core_->due(rewarded_)) {
    const bool filled = core_->draw_fill(book_.settings(AdKind::rewarded)->fill);
    rewarded_.view.state = filled ? AdState::loaded : AdState::failed;
    send_later(filled ? "LOADEDREWARDED" : "LOADREWARDEDFAILED");
  }
}

} // namespace tav::engine
