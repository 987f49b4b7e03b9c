#pragma once
// The stop manager of a level built with countdown stops: every stop tagged
// "stand" waits for a passenger from the start, and each boarding or drop the
// stops report picks a destination or pays, on three counters of its own.
// A stop's status is the text of its Text component.

#include "platform/assets.hpp"
#include "platform/audio.hpp"
#include "platform/component.hpp"
#include "platform/globals.hpp"
#include "platform/handle.hpp"
#include "platform/ui.hpp"

#include <array>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <vector>

namespace tav::game {

class setup final : public ComponentOf<setup> {
public:
  SpriteRef home;      ///< map icon of a destination
  SpriteRef indicator; ///< map icon of a pickup stop
  Ref<Text> seats, pick_ups, cash;
  Ref<AudioSource> pick_up, till; ///< heard when a passenger boards, when a fare is paid

  std::vector<Ref<Object>> stands; ///< found at creation; a stand added later takes no part

  void on_create() override;
  void on_frame() override;

  /// A passenger boarded: re-open freed stops, draw a destination, count the seat.
  void get_tar();
  /// A passenger was delivered: re-open the rested stops, count the drop and pay.
  void get_rew();

  static constexpr auto operations() {
    using Op = Operation<setup>;
    return std::array{Op{"get_tar", &setup::get_tar}, Op{"get_rew", &setup::get_rew}};
  }

  static constexpr auto fields() {
    constexpr FieldRole config = FieldRole::config;
    return std::tuple{field("home", &setup::home, config),   field("indicator", &setup::indicator, config),
                      field("seats", &setup::seats, config), field("pick_ups", &setup::pick_ups, config),
                      field("cash", &setup::cash, config),   field("stands", &setup::stands),
                      field("pick_up", &setup::pick_up),     field("till", &setup::till)};
  }

private:
  void show_counts();
};

/// The counters of the countdown stops, shared with the stops themselves.
struct setup_record {
  static constexpr std::string_view record_name = "setup";

  std::int32_t count = 0;         ///< passengers on board, 0 to 3
  std::int32_t drops = 0;         ///< passengers delivered
  std::int32_t earn = 0;          ///< dollars earned; lives only here and on its label
  std::int32_t happines_rate = 0; ///< 1 from the manager's creation on

  static constexpr auto fields() {
    using r = setup_record;
    return std::tuple{field("count", &r::count), field("drops", &r::drops), field("earn", &r::earn),
                      field("happines_rate", &r::happines_rate)};
  }
};

} // namespace tav::game
