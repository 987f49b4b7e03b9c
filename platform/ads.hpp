#pragma once
// The ad placements the game calls on its events. A placement shows an ad or
// does nothing; it never blocks, delays or fails its caller. Until the ad
// manager exists the headless host only records the calls.

#include <string>
#include <vector>

namespace tav {

class AdPlacements {
public:
  virtual ~AdPlacements() = default;
  /// A level was failed or a challenge ran out of time.
  virtual void onlevelFailnew() = 0;
};

/// Headless placements: every call is remembered, in order, by its name.
class RecordingAdPlacements final : public AdPlacements {
public:
  void onlevelFailnew() override { calls_.emplace_back("onlevelFailnew"); }
  [[nodiscard]] const std::vector<std::string>& calls() const { return calls_; }

private:
  std::vector<std::string> calls_;
};

} // namespace tav
