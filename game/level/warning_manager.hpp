#pragma once
// The level's warnings (speeding, low fuel, low time) follow their flags every
// frame, and the two charge popups: twenty seconds of speeding open the fine
// popup, whose pay button charges the fine; the fuel button opens the fuel
// popup, whose buy button refuels.

#include "platform/component.hpp"
#include "platform/handle.hpp"

#include <array>
#include <tuple>

namespace tav::game {

class warning_manager final : public ComponentOf<warning_manager> {
public:
  Ref<Object> warn;     ///< children 0 speeding, 1 low fuel, 2 low time
  Ref<Object> fine_pop; ///< the fine popup
  Ref<Object> fuel_pop; ///< the fuel popup
  Ref<Object> fl_btn;   ///< the fuel button that opens it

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
  void show_warning(std::size_t index, bool shown);
};

} // namespace tav::game
