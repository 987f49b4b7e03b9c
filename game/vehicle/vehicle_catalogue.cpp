/*
 * Finds the row of the selected vehicle and reports a number that has none, with the valid range
 * taken from the table's size.
 */
#include "game/vehicle/vehicle_catalogue.hpp"

#include "game/common/number_text.hpp"
#include "game/state/setting_report.hpp"
#include "platform/process.hpp"

#include <string>

namespace tav::game {

const Vehicle* stored_vehicle(Process& process, std::string_view who, std::string_view consequence) {
  const Vehicle* row = find_vehicle(read(process.store(), keys::player_auto));
  if (row == nullptr) {
    const std::string listed =
        "the vehicles 1 to " + plain_number(static_cast<std::int32_t>(vehicle_catalogue.size()));
    // A missing key reads as 0 and reaches this call too.
    report_unlisted_setting(process, who, keys::player_auto, listed, consequence);
  }
  return row;
}

} // namespace tav::game
