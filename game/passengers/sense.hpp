#pragma once
// The countdown stop: the vehicle's "sensor" inside the stop's volume runs a
// whole-second countdown on the head-up display; at its end the stop's one
// passenger walks to the vehicle or from it for three seconds, with the
// vehicle held, and the stop manager hears of the boarding or the drop
// through the shared flags. A stop's status is the text of its Text.

#include "platform/component.hpp"
#include "platform/handle.hpp"

#include <array>
#include <tuple>

namespace tav::game {

class sense final : public ComponentOf<sense> {
public:
  bool time_start = false; ///< this stop's countdown runs
  Ref<Object> wait;        ///< the countdown widget tagged "waiter", with "Text" and "load"

  void on_create() override;
  void on_frame() override;
  void on_trigger_enter(Object& other) override;
  void on_trigger_leave(Object& other) override;

  /// The walk is over: the vehicle goes, and a boarding or a drop is reported.
  void deal_ok();

  static constexpr auto operations() { return std::array{Operation<sense>{"deal_ok", &sense::deal_ok}}; }

  static constexpr auto fields() {
    return std::tuple{field("time_start", &sense::time_start), field("wait", &sense::wait)};
  }

private:
  void show_countdown(bool shown) const;
  /// The vehicle the stops found, or the one tagged "Player" now if that one is gone.
  Object* player() const;
};

} // namespace tav::game
