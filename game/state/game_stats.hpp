#pragma once
// The numbers of the level being played. `game_stats_record` is the one
// process-wide copy: it outlives scene loads and starts at zero with the
// process. The `game_stats` component of the level scene resets the
// per-level values when the level is created.

#include "platform/component.hpp"
#include "platform/globals.hpp"

#include <cstdint>
#include <string_view>
#include <tuple>

namespace tav::game {

struct game_stats_record {
  static constexpr std::string_view record_name = "game_stats";

  std::int32_t total_seats = 0;       ///< passengers; seats of the selected vehicle
  std::int32_t seats_equiped = 0;     ///< passengers on board now
  std::int32_t total_stars = 0;       ///< career star target of the chosen level
  std::int32_t current_stars = 0;     ///< career stars counted towards total_stars
  std::int32_t current_earning = 0;   ///< dollars earned in this level; below 0 fails it
  std::int32_t current_drops = 0;     ///< passengers delivered
  std::int32_t total_drops = 0;       ///< challenge target, the challenge level's number
  float time_left = 0.0F;             ///< seconds on the challenge clock
  float current_gas = 0.0F;           ///< fuel, fraction of a full tank; carried between levels
  std::int32_t fine_cost = 0;         ///< dollars per speeding fine at the current rank
  std::int32_t fuel_cost = 0;         ///< dollars per full tank of the selected vehicle
  float speed_limit = 0.0F;           ///< km/h for the selected vehicle
  std::int32_t current_happiness = 0; ///< passenger mood band, 1 happiest

  static constexpr auto fields() {
    using g = game_stats_record;
    return std::tuple{field("total_seats", &g::total_seats),
                      field("seats_equiped", &g::seats_equiped),
                      field("total_stars", &g::total_stars),
                      field("current_stars", &g::current_stars),
                      field("current_earning", &g::current_earning),
                      field("current_drops", &g::current_drops),
                      field("total_drops", &g::total_drops),
                      field("time_left", &g::time_left),
                      field("current_gas", &g::current_gas),
                      field("fine_cost", &g::fine_cost),
                      field("fuel_cost", &g::fuel_cost),
                      field("speed_limit", &g::speed_limit),
                      field("current_happiness", &g::current_happiness)};
  }
};

/// Seats, fuel price and speed limit of a catalogue vehicle. Any other number
/// writes nothing and returns false: the previous level's values stay.
bool availble_seats(game_stats_record& stats, std::int32_t vehicle);

/// Level-scene object that starts the level's statistics.
class game_stats final : public ComponentOf<game_stats> {
public:
  void on_create() override;
};

} // namespace tav::game
