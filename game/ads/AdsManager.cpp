// The manager's life: registration, survival across scene loads, duplicates
// that remove themselves, the StartApp listeners it makes on its first frame
// and the log lines they write.

#include "game/ads/AdsManager.hpp"

#include "platform/log.hpp"
#include "platform/process.hpp"

namespace tav::game {

// The listeners keep a bare pointer to the log they were built with, so that log has to outlive
// every listener an SDK still holds.
void AdsManager::AdEventListenerImplementation::onReceiveAd() { log_->line("Ad received"); }
void AdsManager::AdEventListenerImplementation::onFailedToReceiveAd() { log_->line("Ad failed to receive"); }
void AdsManager::AdDisplayListenerImplementation::adHidden() { log_->line("Ad Hidden"); }
void AdsManager::AdDisplayListenerImplementation::adDisplayed() { log_->line("Ad Displayed"); }
void AdsManager::AdDisplayListenerImplementation::adClicked() { log_->line("Ad Clicked"); }
void AdsManager::VideoListenerImplementation::onVideoCompleted() { log_->line("Rewarded Video Completed"); }

namespace {
// Scene survival is asked for the topmost ancestor, not for the manager's own object: with menu >
// ads > manager, the climb ends at menu and that whole tree is kept. Both on_create and Instance
// register through here.
void register_manager(AdsManager_record& record, AdsManager& manager) {
  record._instance = manager.object().ref_to(manager);
  Object* root = &manager.object();
  while (root->parent() != nullptr) {
    root = root->parent();
  }
  manager.world().keep_on_load(*root);
}
} // namespace

// When Instance found this manager before its on_create ran, the record already points here and
// neither branch applies.
void AdsManager::on_create() {
  auto& record = process().globals().get<AdsManager_record>();
  const AdsManager* registered = record._instance.get();
  if (registered == nullptr) {
    register_manager(record, *this);
  } else if (registered != this) {
    // The first manager keeps everything; this one only goes.
    world().destroy(object());
  }
}

// A duplicate that on_create has given up for destruction makes no listeners, even if its first
// frame still comes.
void AdsManager::on_first_frame() {
  if (process().globals().get<AdsManager_record>()._instance.get() != this) {
    return;
  }
  adEventListener.object = std::make_shared<AdEventListenerImplementation>(log());
  videoListener.object = std::make_shared<VideoListenerImplementation>(log());
  networks().startapp().set_video_listener(videoListener.object);
}

// A failed search leaves the record empty, so the next call searches the world again. Finding a
// manager writes to the record, which makes this more than a plain getter.
AdsManager* AdsManager::Instance(Process& process) {
  auto& record = process.globals().get<AdsManager_record>();
  if (AdsManager* registered = record._instance.get()) {
    return registered;
  }
  AdsManager* found = process.world().find_first<AdsManager>();
  if (found != nullptr) {
    register_manager(record, *found);
  }
  return found;
}

AdNetworks& AdsManager::networks() const { return process().ads().networks(); }

Log& AdsManager::log() const { return process().log(); }

} // namespace tav::game
