#include "game/state/game_stats.hpp"

#include "game/menu/ui_manager_record.hpp"
#include "game/state/settings_keys.hpp"
#include "platform/process.hpp"

#include <array>

namespace tav::game {

namespace {
struct VehicleRow {
  std::int32_t total_seats;
  std::int32_t fuel_cost;
  float speed_limit;
};

// Vehicle 1 is the first row.
constexpr std::array<VehicleRow, 5> vehicle_table{{
    {2, 15, 35.0F},
    {3, 20, 50.0F},
    {4, 25, 65.0F},
    {5, 30, 80.0F},
    {6, 35, 100.0F},
}};
} // namespace

bool availble_seats(game_stats_record& stats, std::int32_t vehicle) {
  if (vehicle < 1 || vehicle > static_cast<std::int32_t>(vehicle_table.size())) {
    return false;
  }
  const VehicleRow& row = vehicle_table[static_cast<std::size_t>(vehicle - 1)];
  stats.total_seats = row.total_seats;
  stats.fuel_cost = row.fuel_cost;
  stats.speed_limit = row.speed_limit;
  return true;
}

void game_stats::on_create() {
  Process& p = process();
  auto& stats = p.globals().get<game_stats_record>();
  stats.time_left = p.globals().get<ui_manager_record>().ttv;
  stats.seats_equiped = 0;
  const std::int32_t vehicle = p.store().get_int(stored_key("player_auto"));
  if (!availble_seats(stats, vehicle)) {
    p.log().line("game_stats: stored \"player_auto\" " + std::to_string(vehicle) +
                 " is no vehicle 1 to 5; seats, fuel price and speed limit stay as they were");
  }
  stats.current_earning = 0;
  stats.current_happiness = 1;
  // Drops count per level: left alone they would carry over from earlier
  // levels of the run into the drops label and the fare, and a restarted
  // challenge would keep the drops made before the restart.
  stats.current_drops = 0;
}

} // namespace tav::game
