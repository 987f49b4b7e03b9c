#pragma once
// --level free | career N | challenge N: start straight in a level, with the
// stored choices and statistics set as the menu's level choice sets them.

#include "game/state/setting_values.hpp"
#include "platform/process.hpp"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace tav::client {

struct LevelChoice {
  game::GameMode mode = game::GameMode::free;
  std::int32_t number = 1; ///< the career or challenge level, from 1; unused in free ride
};

/// The choice the words of --level name, or why they name none.
[[nodiscard]] std::variant<LevelChoice, std::string>
parse_level_choice(const std::vector<std::string>& words);

/// Writes the first-run settings if the store has none yet, then the choice
/// (the mode, the level number, the challenge's time and drops), and asks for
/// the level scene: the next frame loads it.
void choose_level(Process& process, const LevelChoice& choice);

} // namespace tav::client
