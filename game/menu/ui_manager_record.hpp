#pragma once
// Process-wide fields of the menu manager.

#include "platform/globals.hpp"

#include <string_view>
#include <vector>

namespace tav::game {

struct ui_manager_record {
  static constexpr std::string_view record_name = "ui_manager";

  float ttv = 0.0F; ///< seconds; the chosen challenge's time, read when the level starts

  std::vector<Field> fields() { return {{"ttv", &ttv}}; }
};

} // namespace tav::game
