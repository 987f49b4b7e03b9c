/*
 * Keeps one video slot going round from loading to loaded, showing, closed and loading again.
 * initialize begins the first load, complete_loads settles it, and show hands a loaded video to
 * the shared AdCore, whose callback reports the result and begins the next load.
 */
#include "engine/ads/simulated_video_service.hpp"

namespace tav::engine {

namespace {
// An ad that was closed counts as Skipped. The switch has no default, so a compiler can warn when
// an enumerator is added.
ShowResult result_of(AdEnding ending) {
  switch (ending) {
  case AdEnding::finished:
    return ShowResult::Finished;
  case AdEnding::failed:
    return ShowResult::Failed;
  case AdEnding::closed:
  case AdEnding::skipped:
  case AdEnding::count:
    break;
  }
  return ShowResult::Skipped;
}
} // namespace

SimulatedVideoService::SimulatedVideoService(AdCore& core) : core_(&core), book_(core, {AdKind::video}) {
  video_.view.kind = AdKind::video;
}

void SimulatedVideoService::initialize(const SecretText& game_id, bool test_mode) {
  book_.record(std::string("initialize(") + (game_id.empty() ? "no id" : "id set") +
               (test_mode ? ", test mode)" : ", test mode off)"));
  initialized_ = true;
  book_.begin_load(video_);
}

bool SimulatedVideoService::is_ready() const { return video_.view.state == AdState::loaded; }

void SimulatedVideoService::show(std::string_view placement, ResultCallback on_result) {
  // An owned copy, as placement is only a view. The comparison with rewarded_placement below uses
  // the original text, not this name.
  const std::string name = placement.empty() ? std::string("default") : std::string(placement);
  book_.record("show(" + name + ")");
  if (video_.view.state != AdState::loaded || core_->screen_busy()) {
    // A refused show still answers, with Failed, and through post rather than from inside this
    // call.
    if (on_result) {
      core_->post([on_result] { on_result(ShowResult::Failed); });
    }
    return;
  }
  video_.view.state = AdState::showing;
  const ProfileLooks& looks = core_->looks();
  ShowingAd ad{AdNetwork::video_service, AdKind::video,       placement == rewarded_placement, name, 0.0,
               looks.video_length,       looks.video_closable};
  core_->show_full_screen(ad, [this, on_result](AdEnding ending) {
    video_.view.state = AdState::closed;
    if (on_result) {
      core_->post([on_result, result = result_of(ending)] { on_result(result); });
    }
    book_.begin_load(video_); // the service keeps its next video coming
    return true;
  });
}

void SimulatedVideoService::complete_loads() {
  // Once initialised the service keeps trying: a failed load starts again.
  if (initialized_ && video_.view.state == AdState::failed) {
    book_.begin_load(video_);
  }
  // This comes after the retry, so a load that fails here waits for a later call to be tried
  // again.
  if (core_->due(video_)) {
    video_.view.state =
        core_->draw_fill(book_.settings(AdKind::video)->fill) ? AdState::loaded : AdState::failed;
  }
}

} // namespace tav::engine
