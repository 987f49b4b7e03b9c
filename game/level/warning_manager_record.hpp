#pragma once
// The warning flags of a level: raised by the dashboard and the challenge
// clock, shown by the warning manager.

#include "platform/globals.hpp"

#include <array>
#include <string_view>
#include <tuple>

namespace tav::game {

struct warning_manager_record {
  static constexpr std::string_view record_name = "warning_manager";

  bool is_over_speeding = false; ///< the vehicle is above speed_limit
  bool is_out_of_fuel = false;   ///< current_gas is below 0.15
  bool is_out_of_time = false;   ///< the challenge clock is below 15 s
  bool time_start = false;       ///< the speeding countdown runs
  float time_left = 0.0F;        ///< seconds of the speeding countdown; 20 while not running

  /// A warning the display shows: the banner under "warn" with this name
  /// shows while its flag is up.
  struct Banner {
    std::string_view name;
    bool warning_manager_record::*flag;
  };
  static constexpr std::array banners{Banner{"speeding", &warning_manager_record::is_over_speeding},
                                      Banner{"low_fuel", &warning_manager_record::is_out_of_fuel},
                                      Banner{"low_time", &warning_manager_record::is_out_of_time}};

  static constexpr auto fields() {
    using w = warning_manager_record;
    return std::tuple{field("is_over_speeding", &w::is_over_speeding),
                      field("is_out_of_fuel", &w::is_out_of_fuel),
                      field("is_out_of_time", &w::is_out_of_time), field("time_start", &w::time_start),
                      field("time_left", &w::time_left)};
  }
};

} // namespace tav::game
