#include "game/state/game_stats.hpp"

#include "game/menu/ui_manager_record.hpp"
#include "game/vehicle/vehicle_catalogue.hpp"
#include "platform/process.hpp"

namespace tav::game {

bool availble_seats(game_stats_record& stats, std::int32_t vehicle) {
  const Vehicle* row = find_vehicle(vehicle);
  if (row == nullptr) {
    return false;
  }
  stats.total_seats = row->seats;
  stats.fuel_cost = row->fuel_cost;
  stats.speed_limit = row->speed_limit;
  return true;
}

void game_stats::on_create() {
  Process& p = process();
  auto& stats = p.globals().get<game_stats_record>();
  stats.time_left = p.globals().get<ui_manager_record>().ttv;
  stats.seats_equiped = 0;
  if (const Vehicle* vehicle =
          stored_vehicle(p, "game_stats", "seats, fuel price and speed limit stay as they were")) {
    availble_seats(stats, vehicle->number);
  }
  stats.current_earning = 0;
  stats.current_happiness = 1;
  // Drops count per level: left alone they would carry over from earlier
  // levels of the run into the drops label and the fare, and a restarted
  // challenge would keep the drops made before the restart.
  stats.current_drops = 0;
}

} // namespace tav::game
