#pragma once
// What the autopilot is asked to play: a mode and a number of levels. Kept
// apart from the autopilot so the hosts' options can hold one.

#include <array>
#include <optional>
#include <string_view>

namespace tav::sim {

enum class AutopilotMode { career, challenge, free };

inline constexpr std::array<std::string_view, 3> autopilot_mode_names{"career", "challenge", "free"};

[[nodiscard]] constexpr std::string_view autopilot_mode_name(AutopilotMode mode) {
  return autopilot_mode_names[static_cast<std::size_t>(mode)];
}

/// "career", "challenge" or "free"; nothing for any other word.
[[nodiscard]] constexpr std::optional<AutopilotMode> autopilot_mode(std::string_view name) {
  for (std::size_t i = 0; i < autopilot_mode_names.size(); ++i) {
    if (autopilot_mode_names[i] == name) {
      return static_cast<AutopilotMode>(i);
    }
  }
  return std::nullopt;
}

struct AutopilotPlan {
  AutopilotMode mode = AutopilotMode::career;
  int levels = 10; ///< levels to play, won or lost; fewer when the mode has none left to win
  /// A free ride has no result: it ends after this many deliveries.
  int free_ride_deliveries = 5;
  /// Game time a level may take before the ride counts as stuck: the longest
  /// level (the last challenge, 3,640 s on its clock) with room to spare.
  double level_seconds = 4000.0;
};

} // namespace tav::sim
