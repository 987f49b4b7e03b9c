#pragma once
// The vehicle-physics, traffic and camera packages as far as the game touches
// them: which vehicle the player controls, how the on-screen controls steer,
// what the follow camera tracks and how dense the traffic is.

#include "platform/component.hpp"
#include "platform/handle.hpp"

namespace tav {

/// A drivable vehicle; the player's is the one under the player's control.
class VehicleController final : public ComponentOf<VehicleController> {
public:
  bool player_controlled = false;
  /// Current speed readout in km/h.
  float speed_kmh = 0.0F;

  static constexpr auto fields() {
    return std::tuple{field("player_controlled", &VehicleController::player_controlled),
                      field("speed_kmh", &VehicleController::speed_kmh)};
  }
};

/// Steering options of the on-screen controls. The arrow buttons are always
/// there; tilt and wheel steering replace them when switched on.
struct InputSettings {
  bool steer_by_tilt = false;
  bool steer_by_wheel = false;

  static constexpr auto fields() {
    return std::tuple{field("steer_by_tilt", &InputSettings::steer_by_tilt),
                      field("steer_by_wheel", &InputSettings::steer_by_wheel)};
  }
};

/// The on-screen driving controls of a level.
class DrivingControls final : public ComponentOf<DrivingControls> {
public:
  InputSettings input;

  static constexpr auto fields() { return std::tuple{field("input", &DrivingControls::input)}; }
};

/// A camera rig that follows one object.
class FollowCamera final : public ComponentOf<FollowCamera> {
public:
  Ref<Object> target;
  float distance = 6.0F; ///< metres behind the target
  float height = 2.5F;   ///< metres above it
  void on_after_frame() override;

  static constexpr auto fields() {
    return std::tuple{field("target", &FollowCamera::target), field("distance", &FollowCamera::distance),
                      field("height", &FollowCamera::height)};
  }
};

/// Spawns AI traffic at its nodes when its first frame comes.
class TrafficSpawner final : public ComponentOf<TrafficSpawner> {
public:
  /// The chance, 0 to 1, that a node spawns a vehicle.
  float spawn_chance = 0.5F;

  static constexpr auto fields() { return std::tuple{field("spawn_chance", &TrafficSpawner::spawn_chance)}; }
};

} // namespace tav
