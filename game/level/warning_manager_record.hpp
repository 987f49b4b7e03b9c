#pragma once
// The warning flags of a level: raised by the dashboard and the challenge
// clock, shown by the warning manager.

#include "platform/globals.hpp"

#include <string_view>
#include <vector>

namespace tav::game {

struct warning_manager_record {
  static constexpr std::string_view record_name = "warning_manager";

  bool is_over_speeding = false; ///< the vehicle is above speed_limit
  bool is_out_of_fuel = false;   ///< current_gas is below 0.15
  bool is_out_of_time = false;   ///< the challenge clock is below 15 s
  bool time_start = false;       ///< the speeding countdown runs
  float time_left = 0.0F;        ///< seconds of the speeding countdown; 20 while not running

  std::vector<Field> fields() {
    return {{"is_over_speeding", &is_over_speeding},
            {"is_out_of_fuel", &is_out_of_fuel},
            {"is_out_of_time", &is_out_of_time},
            {"time_start", &time_start},
            {"time_left", &time_left}};
  }
};

} // namespace tav::game
