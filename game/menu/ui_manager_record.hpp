#pragma once
// Process-wide fields of the menu manager.

#include "platform/globals.hpp"

#include <string_view>
#include <tuple>

namespace tav::game {

struct ui_manager_record {
  static constexpr std::string_view record_name = "ui_manager";

  float ttv = 0.0F; ///< seconds; the chosen challenge's time, read when the level starts

  static constexpr auto fields() { return std::tuple{field("ttv", &ui_manager_record::ttv)}; }
};

} // namespace tav::game
