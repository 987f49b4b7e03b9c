#pragma once
// The autopilot plays the game from the opening scene on, as a player would:
// through the real menu with button presses only (the presses of a script's
// `press`), the newest open level of its mode, the level itself with the
// game's ride driver (the one `run-level` uses), back through the level-complete panel's "next" (or the
// failed panel's "menu"), and into the showroom on every return, where it buys the next vehicle as soon as
// the cash and the rank allow. What happens is told as JSON events by an AutopilotWatch; the last line is a
// summary.

#include "adapter/autopilot_plan.hpp"
#include "adapter/autopilot_watch.hpp"
#include "adapter/game_session.hpp"
#include "platform/process.hpp"
#include "platform/ride_driver.hpp"
#include "sim/frame_driver.hpp"
#include "sim/json.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace tav::sim {

class Autopilot {
public:
  /// `ride` plays the levels; without one, the game's own ride driver.
  Autopilot(Process& process, FrameDriver& frames, AutopilotPlan plan, AutopilotWatch::Emit emit,
            RideDriver* ride = nullptr);

  /// Plays the plan from a process with no scene loaded yet; answers the
  /// summary (with "error" when the run could not go on).
  json run();

private:
  /// A button press as a player makes it; a refused press ends the run.
  void press(const std::string& path);
  void wait_for_scene(std::string_view name, std::uint64_t frames);
  void to_showroom();
  void shop();
  void choose_level();
  void play_level();
  void drive_level();
  void report_replay();
  void with_choice(json& result) const;
  void leave_level();
  [[nodiscard]] bool reachable(std::string_view path);
  [[nodiscard]] bool shown(std::string_view path);
  [[nodiscard]] json summary(const std::string& error);

  Process& process_;
  AutopilotPlan plan_;
  AutopilotWatch watch_;
  WatchedFrames frames_;
  GameSession session_;
  std::unique_ptr<RideDriver> own_ride_; ///< the game's, when none was given
  RideDriver* ride_;
  json choice_;           ///< the last choice, for its result
  int chosen_level_ = 0;  ///< the level being played; 0 for a free ride
  int newest_won_ = 0;    ///< the highest level won in this run
  bool finished_ = false; ///< the mode has no level left to win
  bool replay_ = false;   ///< the level chosen was won before this run
};

} // namespace tav::sim
