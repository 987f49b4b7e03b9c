#pragma once
// The ad placements the game calls on its events. A placement shows an ad or
// does nothing; it never blocks, delays or fails its caller. Every call is
// noted in the placements' call log, whoever shows the ads, so tests and
// scripts see what the game asked for; the showing itself is the business of
// an AdDisplay (the ad manager, later), and without one nothing is shown.

#include <string_view>
#include <vector>

namespace tav {

/// Whatever shows the ads behind the placements.
class AdDisplay {
public:
  AdDisplay() = default;
  AdDisplay(const AdDisplay&) = delete;
  AdDisplay& operator=(const AdDisplay&) = delete;
  virtual ~AdDisplay() = default;
  virtual void onlevelFailnew() = 0;
  virtual void onlevelquitnew() = 0;
  virtual void onloadinggame() = 0;
  virtual void onlevelcompletenew() = 0;
  virtual void onlevelpausenew() = 0;
};

class AdPlacements {
public:
  /// A level was failed or a challenge ran out of time.
  void onlevelFailnew();
  /// The menu's quit confirmation opened.
  void onlevelquitnew();
  /// A loading screen is about to load the level scene.
  void onloadinggame();
  /// A level was completed.
  void onlevelcompletenew();
  /// The player paused a level from its pause button.
  void onlevelpausenew();

  /// Every placement called so far, in order, by its name.
  [[nodiscard]] const std::vector<std::string_view>& calls() const { return calls_; }
  /// Who shows the ads from now on; nullptr shows none. Not owned.
  void set_display(AdDisplay* display) { display_ = display; }

private:
  std::vector<std::string_view> calls_; // the names are the placements' own literals
  AdDisplay* display_ = nullptr;
};

} // namespace tav
