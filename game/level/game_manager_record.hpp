#pragma once
// Process-wide fields of the level manager.

#include "game/level/game_manager.hpp"
#include "platform/globals.hpp"
#include "platform/handle.hpp"

#include <cstdint>
#include <string_view>
#include <tuple>

namespace tav::game {

struct game_manager_record {
  static constexpr std::string_view record_name = "game_manager";

  std::int32_t s = 0;       ///< stars gained by the last career drop; 0 when a level starts
  Ref<game_manager> Static; ///< the current level's manager; empty outside a level

  static constexpr auto fields() {
    return std::tuple{field("s", &game_manager_record::s),
                      field("Static", &game_manager_record::Static, FieldRole::read_only)};
  }
};

} // namespace tav::game
