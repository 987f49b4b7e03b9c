#pragma once
// The game's say inside the vehicle package: no pedals on an empty tank, the
// driver figure leaning into the steering buttons, and the dashboard taking
// the player's vehicle.

#include "platform/vehicle.hpp"

namespace tav::game {

class vehicle_hooks final : public VehicleHooks {
public:
  /// Throttle and brake are dead while current_gas is 0 or less; a refuel
  /// brings them back on the next frame. Steering is never cut.
  [[nodiscard]] bool pedals_work(Process& process) override;
  /// 1 while left is held (whatever right does), else -1 while right is, else 0.
  [[nodiscard]] std::int32_t driver_turn(float left, float right) override;
  /// The controls lean the figure marked `dri` (the first one in the level).
  void controls_first_frame(DrivingControls& controls) override;
  /// The player's vehicle binds itself to the level's dashboard, if it has one.
  void vehicle_first_frame(VehicleController& vehicle) override;
};

} // namespace tav::game
