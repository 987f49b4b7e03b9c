#pragma once
// What the countdown stops share: the one countdown, the vehicle, and the
// flags by which they report a finished walk to the stop manager, which
// lowers them when it has handled the walk.

#include "platform/globals.hpp"
#include "platform/handle.hpp"

#include <string_view>
#include <tuple>

namespace tav::game {

struct sense_record {
  static constexpr std::string_view record_name = "sense";
  static constexpr float full_count = 4.0F;

  float time_left = full_count; ///< seconds of the running countdown, shared by every stop
  Ref<Object> player;           ///< the vehicle, found when a stop is created
  bool is_alloc = false;        ///< a passenger boarded and the stop manager has not handled it yet
  bool is_dealloc = false;      ///< a passenger was delivered and the stop manager has not handled it yet

  static constexpr auto fields() {
    return std::tuple{field("time_left", &sense_record::time_left), field("player", &sense_record::player),
                      field("is_alloc", &sense_record::is_alloc),
                      field("is_dealloc", &sense_record::is_dealloc)};
  }
};

} // namespace tav::game
