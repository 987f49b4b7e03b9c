/*
 * Moves one interstitial slot from fetch to loaded or failed, then to showing and closed, noting
 * the calls it gets in its book. A fetch only begins the load; complete_loads settles it by a fill
 * draw once the core says it is due. A show needs a loaded slot and a free screen, and otherwise
 * does nothing beyond the note.
 */
#include "engine/ads/simulated_heyzap.hpp"

namespace tav::engine {

SimulatedHeyzap::SimulatedHeyzap(AdCore& core) : core_(&core), book_(core, {AdKind::interstitial}) {
  interstitial_.view.kind = AdKind::interstitial;
}

void SimulatedHeyzap::start(const SecretText& publisher_id) {
  book_.record(std::string("start(") + (publisher_id.empty() ? "no id" : "id set") + ", no options)");
  started_ = true;
}

void SimulatedHeyzap::fetch_interstitial() {
  book_.record("fetch_interstitial()");
  book_.begin_load(interstitial_);
}

void SimulatedHeyzap::show_interstitial() {
  book_.record("show_interstitial()");
  if (interstitial_.view.state != AdState::loaded || core_->screen_busy()) {
    return;
  }
  interstitial_.view.state = AdState::showing;
  core_->show_full_screen(ShowingAd{AdNetwork::heyzap, AdKind::interstitial, false, {}, 0.0, 0.0, 0.0},
                          [this](AdEnding ending) {
                            // An ending other than closed is answered with false and changes
                            // nothing: the slot stays showing.
                            if (ending != AdEnding::closed) {
                              return false;
                            }
                            interstitial_.view.state = AdState::closed;
                            if (interstitial_.reload_after_close) {
                              // Cleared before the load begins, so one request gives one reload.
                              interstitial_.reload_after_close = false;
                              book_.begin_load(interstitial_);
                            }
                            return true;
                          });
}

bool SimulatedHeyzap::interstitial_available() const { return interstitial_.view.state == AdState::loaded; }

void SimulatedHeyzap::show_test_suite() { book_.record("show_test_suite()"); }

void SimulatedHeyzap::complete_loads() {
  if (core_->due(interstitial_)) {
    interstitial_.view.state =
        core_->draw_fill(book_.settings(AdKind::interstitial)->fill) ? AdState::loaded : AdState::failed;
  }
}

} // namespace tav::engine
