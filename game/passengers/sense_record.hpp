#pragma once
// The flags by which countdown stops report a finished walk to the stop
// manager, which lowers them when it has handled the walk.

#include "platform/globals.hpp"

#include <string_view>
#include <tuple>

namespace tav::game {

struct sense_record {
  static constexpr std::string_view record_name = "sense";

  bool is_alloc = false;   ///< a passenger boarded and the stop manager has not handled it yet
  bool is_dealloc = false; ///< a passenger was delivered and the stop manager has not handled it yet

  static constexpr auto fields() {
    return std::tuple{field("is_alloc", &sense_record::is_alloc),
                      field("is_dealloc", &sense_record::is_dealloc)};
  }
};

} // namespace tav::game
