#pragma once
// Process-wide fields of the menu manager.

#include "game/menu/ui_manager.hpp"
#include "platform/globals.hpp"
#include "platform/handle.hpp"

#include <string_view>
#include <tuple>

namespace tav::game {

struct ui_manager_record {
  static constexpr std::string_view record_name = "ui_manager";

  float ttv = 0.0F;       ///< seconds; the chosen challenge's time, read when the level starts
  bool is_help = false;   ///< the help button draws attention until help is first opened
  Ref<ui_manager> Static; ///< the latest menu manager; never cleared

  static constexpr auto fields() {
    return std::tuple{field("ttv", &ui_manager_record::ttv), field("is_help", &ui_manager_record::is_help),
                      field("Static", &ui_manager_record::Static, FieldRole::read_only)};
  }
};

} // namespace tav::game
