#pragma once
// A level's record as one JSON object: the level's ledger (what the game's
// own steps wrote down while it ran) with what the level was and what the
// player holds after it. The autopilot writes one after every level it plays;
// scripts/balance sums them up.

#include "platform/process.hpp"
#include "sim/json.hpp"

#include <string_view>

namespace tav::sim {

struct LevelPlayed {
  std::string_view mode; ///< "career", "challenge" or "free"
  int level = 0;         ///< 0 for a free ride
  bool replay = false;   ///< a career level won before, which cannot complete
};

/// {"event":"level", mode, level, result ("complete", "failed", "replay" or
/// "none"), won, its ledger's counts and dollars, earnings, cash, stars,
/// rank and the level's game time}.
[[nodiscard]] json level_record(Process& process, const LevelPlayed& played);

} // namespace tav::sim
