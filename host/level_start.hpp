#pragma once
// --level free | career N | challenge N: a program that starts straight in a
// level names it with these words, and starts it the one way the game has.

#include "game/state/setting_values.hpp"
#include "platform/process.hpp"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace tav::host {

struct LevelChoice {
  game::GameMode mode = game::GameMode::free;
  std::int32_t number = 1; ///< the career or challenge level, from 1; unused in free ride
};

/// The choice the words of --level name, or why they name none.
[[nodiscard]] std::variant<LevelChoice, std::string>
parse_level_choice(const std::vector<std::string>& words);

/// Starts the chosen level as the menu's level choice would (stored choice,
/// targets, first-run settings on a fresh store); the next frame loads it.
/// Returns false when the level scene cannot be loaded.
bool start_level(Process& process, const LevelChoice& choice);

} // namespace tav::host
