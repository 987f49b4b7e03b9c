#pragma once
// A full-screen ad is the app sent to the background, as on a phone, where
// the ad covers the game: around each frame, an ad that began showing sends
// the game away (a level opens its pause panel and stands still), and its
// end brings the game back (the player resumes through the pause panel). A
// scene loaded while the ad still shows (a level started from the loading
// screen's interstitial) is sent away again, so it does not run behind it.

#include "platform/process.hpp"
#include "sim/frame_driver.hpp"

namespace tav::host {

class FullScreenAdsAway {
public:
  /// Before the process's frame: notes whether the frame applies a scene load.
  void before_frame(Process& process);
  /// After it: sends the game away or back as the full-screen ad began or ended.
  void after_frame(Process& process);
  /// Whether a full-screen ad keeps the game in the background now.
  [[nodiscard]] bool away() const { return away_; }

private:
  bool away_ = false;
  bool loading_ = false;
};

/// Another host's frames with full-screen ads sending the game away.
class AdsAwayFrames final : public sim::FrameDriver {
public:
  explicit AdsAwayFrames(sim::FrameDriver& inner) : inner_(inner) {}
  void run_frame(Process& process) override {
    away_.before_frame(process);
    inner_.run_frame(process);
    away_.after_frame(process);
  }

private:
  sim::FrameDriver& inner_;
  FullScreenAdsAway away_;
};

} // namespace tav::host
