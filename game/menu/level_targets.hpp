#pragma once
// What a chosen level plays against: the career's star totals and the
// challenge's drops and time.

#include <algorithm>
#include <array>
#include <cstdint>

namespace tav::game {

/// Stars the player must hold in total to win career level n, from level 1.
/// The progress bars read it by button position, the level choice by number.
inline constexpr std::array<std::int32_t, 10> career_star_targets{7, 15, 21, 35, 50, 66, 78, 85, 93, 100};

/// The star target of career level `level`, or 0 outside 1 to 10.
[[nodiscard]] constexpr std::int32_t career_star_target(std::int32_t level) {
  if (level < 1 || level > static_cast<std::int32_t>(career_star_targets.size())) {
    return 0;
  }
  return career_star_targets[static_cast<std::size_t>(level - 1)];
}

/// Deliveries a replay of career level `level` plays (it gains nothing and
/// never completes): as many as its first win could take, every one at the
/// least gain (the level's number) from the level before's target to its own.
[[nodiscard]] constexpr std::int32_t career_replay_deliveries(std::int32_t level) {
  const std::int32_t stars = career_star_target(level) - career_star_target(level - 1);
  return level < 1 ? 0 : std::max<std::int32_t>(1, (stars + level - 1) / level);
}

/// Seconds on the clock of challenge level n: 260 per level, computed in
/// 32-bit floats as the level reads it.
[[nodiscard]] constexpr float challenge_seconds(std::int32_t level) {
  return static_cast<float>(level) * 130.0F * 2.0F;
}

/// What the stars label and the showroom show as the whole career's target.
inline constexpr std::int32_t career_final_stars = career_star_targets.back();

} // namespace tav::game
