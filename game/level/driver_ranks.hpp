#pragma once
// The fourteen driver ranks: the name the level and the menus show for a
// stored "player_license", and the speeding fine of that rank.

#include <array>
#include <cstdint>
#include <string_view>

namespace tav::game {

struct DriverRank {
  std::string_view name;
  std::int32_t fine; ///< dollars per speeding fine
};

/// Rank 1 is the first row.
inline constexpr std::array<DriverRank, 14> driver_ranks{{
    {"Newbie", 50},
    {"Novice", 45},
    {"Rookie", 40},
    {"Beginner", 35},
    {"Talented", 30},
    {"Skilled", 25},
    {"Intermediate", 20},
    {"Skillful", 15},
    {"Seasoned", 10},
    {"Proficient", 8},
    {"Experienced", 6},
    {"Advanced", 4},
    {"Senior", 2},
    {"Expert", 1},
}};

/// The row of `rank`, or nullptr outside 1 to 14 (a store edited by hand;
/// a challenge win stops at 14).
[[nodiscard]] constexpr const DriverRank* driver_rank(std::int32_t rank) {
  if (rank < 1 || rank > static_cast<std::int32_t>(driver_ranks.size())) {
    return nullptr;
  }
  return &driver_ranks[static_cast<std::size_t>(rank - 1)];
}

/// The rank's name; "Newbie" for any number without a row.
[[nodiscard]] constexpr std::string_view driver_rank_name(std::int32_t rank) {
  const DriverRank* row = driver_rank(rank);
  return row == nullptr ? driver_ranks.front().name : row->name;
}

} // namespace tav::game
