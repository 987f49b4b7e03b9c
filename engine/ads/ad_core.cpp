/*
 * Keeps the clock, the event queue and the full-screen ad that the simulated networks share, and
 * settles when a load is due and whether it fills. begin_load gives a slot its due time, due tests
 * that against the time last passed to set_time, and draw_fill answers for the fill. Posted events
 * wait until run_events. A NetworkBook starts its settings from the profile's looks and stamps
 * recorded calls with the core's frame.
 */
#include "engine/ads/ad_core.hpp"

#include <algorithm>

namespace tav::engine {

ProfileLooks profile_looks(AdProfile profile) {
  // House ads are our own and short: they fill after a moment, a video runs
  // 15 s and may be closed after five; test ads fill at once.
  constexpr double house_latency = 1.5;
  constexpr double video_length = 15.0;
  constexpr double house_video_closable = 5.0;
  switch (profile) {
  case AdProfile::house:
    return {{AdFill::Mode::always, 1.0}, house_latency, video_length, house_video_closable};
  case AdProfile::test:
    return {{AdFill::Mode::always, 1.0}, 0.0, video_length, 0.0};
  case AdProfile::script:
  case AdProfile::off:
  case AdProfile::count:
    break;
  }
  // The script profile lands here too: until its settings are changed, a load is due at once and
  // draw_fill refuses it.
  return {{AdFill::Mode::never, 0.0}, 0.0, 0.0, 0.0};
}

AdCore::AdCore(AdProfile profile, std::uint64_t seed)
    // A stream of its own: whether an ad fills never moves the game's draws.
    : profile_(profile), looks_(profile_looks(profile)), random_(seed ^ 0xad5ad5ad5ad5ad5ULL) {}

void AdCore::run_events() {
  // The swap leaves events_ empty before the first call, so an event that posts another neither
  // disturbs this loop nor gets the new one run in it.
  std::vector<std::function<void()>> now;
  now.swap(events_);
  for (auto& event : now) {
    event();
  }
}

void AdCore::begin_load(AdSlot& slot, const AdKindSettings& settings) {
  if (slot.view.state == AdState::showing) {
    slot.reload_after_close = true;
    return;
  }
  slot.view.state = AdState::loading;
  // Asked at 10 s with a latency of 1.5, the load is due at 11.5; a negative latency counts as
  // none.
  slot.load_due = now_ + std::max(0.0, settings.latency);
}

bool AdCore::due(const AdSlot& slot) const {
  return slot.view.state == AdState::loading && slot.load_due <= now_;
}

bool AdCore::draw_fill(const AdFill& fill) {
  switch (fill.mode) {
  case AdFill::Mode::always:
    return true;
  case AdFill::Mode::never:
    return false;
  case AdFill::Mode::chance:
    break;
  }
  // The 53 bits kept fit a double exactly, so the draw stays below 1: a probability of 1.0 fills
  // each time, 0.0 never.
  constexpr double two_to_53 = 9007199254740992.0;
  const double draw = static_cast<double>(random_.next() >> 11U) / two_to_53; // [0, 1)
  return draw < fill.probability;
}

void AdCore::show_full_screen(ShowingAd ad, Ender ender, Clicker clicker) {
  ad.shown_at = now_;
  showing_ = std::move(ad);
  ender_ = std::move(ender);
  clicker_ = std::move(clicker);
}

bool AdCore::click_showing() {
  if (!showing_ || !clicker_) {
    return false;
  }
  clicker_();
  return true;
}

bool AdCore::end_showing(AdEnding ending) {
  if (!showing_) {
    return false;
  }
  // Called through a copy, so the callable outlives any change to ender_ while it runs. If it
  // refuses the ending, the ad and both callbacks stay as they were.
  Ender ender = ender_;
  if (!ender(ending)) {
    return false;
  }
  showing_.reset();
  ender_ = {};
  clicker_ = {};
  return true;
}

void AdCore::finish_due_video() {
  // A video shown at 20 s with a length of 15 finishes at the first check from 35 s on; one of
  // length 0 is left to play.
  if (showing_ && showing_->length > 0.0 && now_ >= showing_->shown_at + showing_->length) {
    end_showing(AdEnding::finished);
  }
}

// kinds_ and settings_ run in parallel: settings() finds a kind's position in the first and uses
// it as the index into the second.
NetworkBook::NetworkBook(AdCore& core, std::vector<AdKind> kinds)
    : core_(&core), kinds_(std::move(kinds)),
      settings_(kinds_.size(), AdKindSettings{core.looks().fill, core.looks().latency}) {}

void NetworkBook::record(std::string text) { calls_.push_back(AdCall{core_->frame(), std::move(text)}); }

AdKindSettings* NetworkBook::settings(AdKind kind) {
  const auto at = std::find(kinds_.begin(), kinds_.end(), kind);
  return at == kinds_.end() ? nullptr : &settings_[static_cast<std::size_t>(at - kinds_.begin())];
}

const AdKindSettings* NetworkBook::settings(AdKind kind) const {
  return const_cast<NetworkBook*>(this)->settings(kind); // NOLINT: the same lookup, read-only
}

std::string handle_text(AdHandle handle) { return "#" + std::to_string(handle); }

} // namespace tav::engine
