#pragma once
// What the simulated networks share: the run's ad profile and settings per
// network and kind, the seeded random source fills are drawn from, the time
// loads are measured in (unscaled: an SDK loads in real time whatever the
// game's time scale), the queue of events waiting for the next delivery, the
// one full-screen ad on screen, and one ad slot's life from loading to closed.

#include "platform/ads.hpp"
#include "platform/random.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tav::engine {

/// Fill, latency and how long ads last in a profile.
struct AdKindSettings {
  AdFill fill;
  double latency = 0.0; ///< unscaled seconds
};

struct ProfileLooks {
  AdFill fill;
  double latency = 0.0;
  double video_length = 0.0;   ///< a video's length; 0: it plays until a script ends it
  double video_closable = 0.0; ///< when a video may be closed (skipped)
};
[[nodiscard]] ProfileLooks profile_looks(AdProfile profile);

/// One ad of a network: a banner, a view, an interstitial or a video.
struct AdSlot {
  AdView view;
  double load_due = 0.0;
  bool reload_after_close = false; ///< a load was asked while it showed
};

class AdCore {
public:
  AdCore(AdProfile profile, std::uint64_t seed);

  [[nodiscard]] AdProfile profile() const { return profile_; }
  [[nodiscard]] const ProfileLooks& looks() const { return looks_; }
  [[nodiscard]] double now() const { return now_; }
  [[nodiscard]] std::uint64_t frame() const { return frame_; }
  void set_time(double now, std::uint64_t frame) {
    now_ = now;
    frame_ = frame;
  }

  /// Runs `event` at the next delivery, after those already waiting.
  void post(std::function<void()> event) { events_.push_back(std::move(event)); }
  /// Runs every event waiting now; the ones they post wait for the next call.
  void run_events();

  /// Starts a load of `slot` by the settings of its kind; one asked while
  /// the slot shows starts when it closes.
  void begin_load(AdSlot& slot, const AdKindSettings& settings);
  /// Whether a load that is due fills, drawn now for a chance; false while
  /// it is not yet due or not loading.
  [[nodiscard]] bool due(const AdSlot& slot) const;
  [[nodiscard]] bool draw_fill(const AdFill& fill);

  // The one full-screen ad on screen, and how to end it.
  using Ender = std::function<bool(AdEnding)>;
  using Clicker = std::function<void()>;
  [[nodiscard]] bool screen_busy() const { return showing_.has_value(); }
  /// `clicker`, when given, tells the network the player clicked the ad.
  void show_full_screen(ShowingAd ad, Ender ender, Clicker clicker = {});
  [[nodiscard]] const std::optional<ShowingAd>& showing() const { return showing_; }
  /// Ends the ad on screen; false when none shows or it cannot end so.
  bool end_showing(AdEnding ending);
  /// The player clicks the ad on screen; false when none shows or its network hears no clicks.
  bool click_showing();
  /// A video that ran its length finishes.
  void finish_due_video();

private:
  AdProfile profile_;
  ProfileLooks looks_;
  Random random_;
  double now_ = 0.0;
  std::uint64_t frame_ = 0;
  std::vector<std::function<void()>> events_;
  std::optional<ShowingAd> showing_;
  Ender ender_;
  Clicker clicker_;
};

/// The calls one network was asked, and its settings per kind of ad.
class NetworkBook {
public:
  NetworkBook(AdCore& core, std::vector<AdKind> kinds);
  void record(std::string text);
  [[nodiscard]] const std::vector<AdCall>& calls() const { return calls_; }
  [[nodiscard]] const std::vector<AdKind>& kinds() const { return kinds_; }
  /// nullptr for a kind the network does not have.
  [[nodiscard]] AdKindSettings* settings(AdKind kind);
  [[nodiscard]] const AdKindSettings* settings(AdKind kind) const;
  [[nodiscard]] AdCore& core() const { return *core_; }
  void begin_load(AdSlot& slot) { core_->begin_load(slot, *settings(slot.view.kind)); }

private:
  AdCore* core_;
  std::vector<AdKind> kinds_;
  std::vector<AdKindSettings> settings_;
  std::vector<AdCall> calls_;
};

/// "#3" for a handle in a call's text.
[[nodiscard]] std::string handle_text(AdHandle handle);

} // namespace tav::engine
