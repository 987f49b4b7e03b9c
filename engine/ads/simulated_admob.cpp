/*
 * Holds a state for each simulated ad and moves it from load request to loaded or failed, then,
 * for full-screen ads, through showing to closed. Banners, interstitials and native views live in
 * units_ under handles from make, while the rewarded video has a slot of its own. A load call only
 * begins a load; complete_loads settles it later, and a full-screen show is refused until then.
 * The shared AdCore runs full-screen ads, and its callback closes the ad and may begin the next
 * load. App handlers are posted through the core, not called directly.
 */
#include "engine/ads/simulated_admob.hpp"

#include <algorithm>

namespace tav::engine {

namespace {
// Notes whether an id was given and not its text, so the id itself stays out of the book.
std::string id_note(const SecretText& id) { return id.empty() ? "no id" : "id set"; }
std::string size_text(AdSize size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }
std::string position_text(AdPosition position) {
  return std::string(EnumNames<AdPosition>::names[static_cast<std::size_t>(position)]);
}
} // namespace

// The core is kept by pointer and must outlive this object. The rewarded slot never passes through
// make, so its kind is set here.
SimulatedAdMob::SimulatedAdMob(AdCore& core)
    : core_(&core), book_(core, {AdKind::banner, AdKind::interstitial, AdKind::rewarded, AdKind::native}) {
  rewarded_.view.kind = AdKind::rewarded;
}

// Registers a new unit and records the call with the resulting handle. A 320 by 50 banner with an
// id is noted as create_banner(id set, 320x50, and then its position; an interstitial has neither
// size nor position, so its note stops after the id.
AdHandle SimulatedAdMob::make(AdKind kind, AdSize size, AdPosition position, const char* what,
                              const SecretText& id) {
  // Handles count up from 1 and are shared with the rewarded video: on a fresh object
  // create_banner, rewarded_video and create_interstitial, in that order, give 1, 2 and 3.
  const AdHandle handle = next_handle_++;
  Unit& made = units_[handle];
  made.slot.view.kind = kind;
  made.slot.view.handle = handle;
  made.slot.view.size = size;
  made.slot.view.position = position;
  std::string text = std::string(what) + "(" + id_note(id);
  if (kind != AdKind::interstitial) {
    text += ", " + size_text(size) + ", " + position_text(position);
  }
  book_.record(text + ") -> " + handle_text(handle));
  return handle;
}

// Handle and kind must both match, so a banner's handle passed to an interstitial call yields
// null, as an unknown one does. The pointer stays good while units are added, since std::map does
// not move its elements.
SimulatedAdMob::Unit* SimulatedAdMob::unit(AdHandle handle, AdKind kind) {
  const auto found = units_.find(handle);
  return found == units_.end() || found->second.slot.view.kind != kind ? nullptr : &found->second;
}

// The call is recorded before the handle is checked, so a load with a wrong handle appears in the
// book but begins nothing.
void SimulatedAdMob::load(AdHandle handle, AdKind kind, const char* what) {
  book_.record(std::string(what) + "(" + handle_text(handle) + ")");
  if (Unit* u = unit(handle, kind)) {
    book_.begin_load(u->slot);
  }
}

// Changes the flag and not the load state, so a view may be shown before its load completes;
// reach_down counts it once it is both visible and loaded.
void SimulatedAdMob::set_visible(AdHandle handle, AdKind kind, bool visible, const char* what) {
  book_.record(std::string(what) + "(" + handle_text(handle) + ")");
  if (Unit* u = unit(handle, kind)) {
    u->slot.view.visible = visible;
  }
}

AdHandle SimulatedAdMob::create_banner(const SecretText& unit_id, AdSize size, AdPosition position) {
  return make(AdKind::banner, size, position, "create_banner", unit_id);
}
void SimulatedAdMob::load_banner(AdHandle banner, const AdRequest& /*request*/) {
  load(banner, AdKind::banner, "load_banner");
}
void SimulatedAdMob::show_banner(AdHandle banner) {
  set_visible(banner, AdKind::banner, true, "show_banner");
}
void SimulatedAdMob::hide_banner(AdHandle banner) {
  set_visible(banner, AdKind::banner, false, "hide_banner");
}

AdHandle SimulatedAdMob::create_interstitial(const SecretText& unit_id) {
  return make(AdKind::interstitial, {}, {}, "create_interstitial", unit_id);
}
void SimulatedAdMob::load_interstitial(AdHandle interstitial, const AdRequest& /*request*/) {
  load(interstitial, AdKind::interstitial, "load_interstitial");
}

bool SimulatedAdMob::interstitial_loaded(AdHandle interstitial) const {
  const auto found = units_.find(interstitial);
  return found != units_.end() && found->second.slot.view.kind == AdKind::interstitial &&
         found->second.slot.view.state == AdState::loaded;
}

void SimulatedAdMob::show_interstitial(AdHandle interstitial) {
  book_.record("show_interstitial(" + handle_text(interstitial) + ")");
  Unit* u = unit(interstitial, AdKind::interstitial);
  // A show that comes too early, has a wrong handle or meets a busy screen stays in the book and
  // is dropped, with no handler told.
  if (u == nullptr || u->slot.view.state != AdState::loaded || core_->screen_busy()) {
    return;
  }
  u->slot.view.state = AdState::showing;
  ShowingAd ad{AdNetwork::admob, AdKind::interstitial, false, {}, 0.0, 0.0, 0.0};
  // The callback keeps the handle and looks the unit up again when the ad ends. For an ending
  // other than closed it returns false and changes nothing.
  core_->show_full_screen(ad, [this, interstitial](AdEnding ending) {
    Unit* shown = unit(interstitial, AdKind::interstitial);
    if (ending != AdEnding::closed || shown == nullptr) {
      return false;
    }
    shown->slot.view.state = AdState::closed;
    post_each(*core_, shown->on_closed);
    if (shown->slot.reload_after_close) {
      shown->slot.reload_after_close = false;
      book_.begin_load(shown->slot);
    }
    return true;
  });
}

// Handlers add up and stay for later loads: each load that fills posts the whole list again. One
// added after a load has completed is not told of that load.
void SimulatedAdMob::on_interstitial_loaded(AdHandle interstitial, std::function<void()> handler) {
  book_.record("on_interstitial_loaded(" + handle_text(interstitial) + ")");
  if (Unit* u = unit(interstitial, AdKind::interstitial)) {
    u->on_loaded.push_back(std::move(handler));
  }
}

void SimulatedAdMob::on_interstitial_closed(AdHandle interstitial, std::function<void()> handler) {
  book_.record("on_interstitial_closed(" + handle_text(interstitial) + ")");
  if (Unit* u = unit(interstitial, AdKind::interstitial)) {
    u->on_closed.push_back(std::move(handler));
  }
}

AdHandle SimulatedAdMob::rewarded_video() {
  if (!rewarded_made_) {
    rewarded_made_ = true;
    rewarded_handle_ = next_handle_++;
    rewarded_.view.handle = rewarded_handle_;
  }
  book_.record("rewarded_video() -> " + handle_text(rewarded_handle_));
  return rewarded_handle_;
}

void SimulatedAdMob::attach_rewarded_handlers(RewardedVideoHandlers handlers) {
  book_.record("attach_rewarded_handlers()");
  rewarded_handlers_.push_back(std::move(handlers));
}

void SimulatedAdMob::load_rewarded(const AdRequest& /*request*/, const SecretText& unit_id) {
  book_.record("load_rewarded(" + id_note(unit_id) + ")");
  book_.begin_load(rewarded_);
}

bool SimulatedAdMob::rewarded_loaded() const { return rewarded_.view.state == AdState::loaded; }

void SimulatedAdMob::show_rewarded() {
  book_.record("show_rewarded()");
  if (rewarded_.view.state != AdState::loaded || core_->screen_busy()) {
    return;
  }
  rewarded_.view.state = AdState::showing;
  // All opening handlers are posted before the first started one: sets A and B give opening A,
  // opening B, started A, started B. Empty handlers are copied too and left out by post_each.
  std::vector<std::function<void()>> opening;
  std::vector<std::function<void()>> started;
  for (const auto& h : rewarded_handlers_) {
    opening.push_back(h.opening);
    started.push_back(h.started);
  }
  post_each(*core_, opening);
  post_each(*core_, started);
  const ProfileLooks& looks = core_->looks();
  ShowingAd ad{AdNetwork::admob, AdKind::rewarded, true, {}, 0.0, looks.video_length, looks.video_closable};
  core_->show_full_screen(ad, [this](AdEnding ending) { return end_rewarded(ending); });
}

// Any ending closes the video and posts the closed handlers, but the reward goes out for finished
// alone, and is posted ahead of them.
bool SimulatedAdMob::end_rewarded(AdEnding ending) {
  rewarded_.view.state = AdState::closed;
  for (const auto& h : rewarded_handlers_) {
    if (ending == AdEnding::finished && h.rewarded) {
      core_->post([handler = h.rewarded] { handler(house_reward); });
    }
  }
  std::vector<std::function<void()>> closed;
  for (const auto& h : rewarded_handlers_) {
    closed.push_back(h.closed);
  }
  post_each(*core_, closed);
  if (rewarded_.reload_after_close) {
    rewarded_.reload_after_close = false;
    book_.begin_load(rewarded_);
  }
  return true;
}

AdHandle SimulatedAdMob::create_native(const SecretText& unit_id, AdSize size, AdPosition position) {
  return make(AdKind::native, size, position, "create_native", unit_id);
}
void SimulatedAdMob::load_native(AdHandle view, const AdRequest& /*request*/) {
  load(view, AdKind::native, "load_native");
}
void SimulatedAdMob::show_native(AdHandle view) { set_visible(view, AdKind::native, true, "show_native"); }
void SimulatedAdMob::hide_native(AdHandle view) { set_visible(view, AdKind::native, false, "hide_native"); }

// Settles due loads in order of handle, the rewarded video last, with one draw_fill for each. An
// ad that is not due takes no draw.
void SimulatedAdMob::complete_loads() {
  for (auto& [handle, u] : units_) {
    if (!core_->due(u.slot)) {
      continue;
    }
    const bool filled = core_->draw_fill(book_.settings(u.slot.view.kind)->fill);
    // A unit that fails to fill changes state without telling its handlers; the rewarded video
    // below does report a failure.
    u.slot.view.state = filled ? AdState::loaded : AdState::failed;
    if (filled) {
      post_each(*core_, u.on_loaded);
    }
  }
  if (core_->due(rewarded_)) {
    const bool filled = core_->draw_fill(book_.settings(AdKind::rewarded)->fill);
    rewarded_.view.state = filled ? AdState::loaded : AdState::failed;
    for (const auto& h : rewarded_handlers_) {
      if (filled && h.loaded) {
        core_->post(h.loaded);
      } else if (!filled && h.failed_to_load) {
        core_->post([handler = h.failed_to_load] { handler("No fill"); });
      }
    }
  }
}

std::vector<AdView> SimulatedAdMob::views() const {
  std::vector<AdView> out;
  for (const auto& [handle, u] : units_) {
    out.push_back(u.slot.view);
  }
  if (rewarded_made_) {
    out.push_back(rewarded_.view);
  }
  return out;
}

// Each strip takes the tallest view and not the sum: two at Top, 50 and 90 high, raise
// strips.middle from 0 to 90.
void SimulatedAdMob::reach_down(TopStrips& strips) const {
  for (const auto& [handle, u] : units_) {
    const AdView& view = u.slot.view;
    if (!view.visible || view.state != AdState::loaded) {
      continue;
    }
    const auto h = static_cast<float>(view.size.height);
    switch (view.position) {
    case AdPosition::TopLeft:
      strips.left = std::max(strips.left, h);
      break;
    case AdPosition::TopRight:
      strips.right = std::max(strips.right, h);
      break;
    case AdPosition::Top:
      strips.middle = std::max(strips.middle, h);
      break;
    default:
      break;
    }
  }
}

} // namespace tav::engine
