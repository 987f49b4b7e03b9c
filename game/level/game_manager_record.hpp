#pragma once
// Process-wide fields of the level manager.

#include "platform/globals.hpp"
#include "platform/handle.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

namespace tav::game {

class game_manager;

struct game_manager_record {
  static constexpr std::string_view record_name = "game_manager";

  std::int32_t s = 0;       ///< stars gained by the last career drop; 0 when a level starts
  Ref<game_manager> Static; ///< the current level's manager; empty outside a level

  std::vector<Field> fields() { return {{"s", &s}}; }
};

} // namespace tav::game
