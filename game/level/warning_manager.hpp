#pragma once
// The level's warnings (speeding, low fuel, low time) follow their flags every
// frame, and the two charge popups: twenty seconds of speeding open the fine
// popup, whose pay button charges the fine; the fuel button opens the fuel
// popup, whose buy button refuels.

#include "platform/component.hpp"
#include "platform/handle.hpp"

#include <array>
#include <string_view>
#include <tuple>

namespace tav::game {

class warning_manager final : public ComponentOf<warning_manager> {
public:
  Ref<Object> warn;     ///< the banners, by the names in warning_manager_record::banners
  Ref<Object> fine_pop; ///< the fine popup
  Ref<Object> fuel_pop; ///< the fuel popup
  Ref<Object> fl_btn;   ///< the fuel button that opens it

  /// Says which banner the display lacks, so a warning that could never
  /// show is named where the scene is made.
  void on_create() override;
  void on_first_frame() override;
  /// After every per-frame step, so a warning shows the flag its writer set
  /// this frame, whichever was created first (the challenge clock is the
  /// level manager's per-frame step).
  void on_after_frame() override;

  /// Pays the fine: the vehicle goes again and the countdown starts over.
  void show_fine();
  /// Opens the fuel popup; the vehicle waits.
  void show_fuel();
  /// Buys a full tank and closes the popup.
  void get_fuel();
  /// Closes the fuel popup without buying; the vehicle goes again.
  void cancel_fuel();

  static constexpr auto operations() {
    using Op = Operation<warning_manager>;
    return std::array{
        Op{"show_fine", &warning_manager::show_fine}, Op{"show_fuel", &warning_manager::show_fuel},
        Op{"get_fuel", &warning_manager::get_fuel}, Op{"cancel_fuel", &warning_manager::cancel_fuel}};
  }

  static constexpr auto fields() {
    using w = warning_manager;
    constexpr FieldRole config = FieldRole::config;
    return std::tuple{field("warn", &w::warn, config), field("fine_pop", &w::fine_pop, config),
                      field("fuel_pop", &w::fuel_pop, config), field("fl_btn", &w::fl_btn, config)};
  }

private:
  void show_warning(std::string_view banner, bool shown);
};

} // namespace tav::game
