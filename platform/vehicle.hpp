#pragma once
// The vehicle-physics package as the game sees it: the vehicle controller on
// a dynamic body, the on-screen driving controls and their settings, the
// follow camera, the damage report every vehicle
// collision raises, and the hook points where the game has its say.
//
//   Object& taxi = world.create("taxi");
//   taxi.add<RigidBody>().mass = 450.0F;
//   taxi.add<Collider>().size = {1.4F, 1.6F, 2.6F};
//   auto& car = taxi.add<VehicleController>();
//   car.top_speed_kmh = 40.0F;
//
// Steering is positive to the right, like the body's angular velocity.
//
// The steer input is where the driver wants the front wheel; the wheel
// follows at a hand's pace (full lock in `steer_ramp_seconds`, back to the
// middle in `steer_centre_seconds` once let go), and how sharply a given
// wheel position turns the vehicle falls with speed: full lock curves on
// `wheelbase / tan(max_steer_degrees)` metres at walking pace plus
// speed² / `turn_pull` (so a held key never asks more than about
// `turn_pull` of sideways pull). A key, an on-screen arrow, a stick and an
// AI driver all steer through the same shaping.

#include "platform/animation.hpp"
// A listed Ref<T> needs T whole where its field list is read.
#include "platform/audio.hpp"
#include "platform/component.hpp"
#include "platform/globals.hpp"
#include "platform/handle.hpp"
#include "platform/math.hpp"
#include "platform/ui.hpp"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tav {

class DrivingControls;
class Process;
class VehicleController;

// [SECTION] damage report

/// Raised by every vehicle's collision hook, read and cleared by the
/// dashboard. Only the latest report of a frame is kept.
struct VehicleDamageRecord {
  static constexpr std::string_view record_name = "vehicle_controller";

  bool is_damage = false;   ///< reported and not yet consumed
  float damage_rate = 0.0F; ///< m/s: the collision speed along the contact normal, vertical share removed

  static constexpr auto fields() {
    return std::tuple{field("is_damage", &VehicleDamageRecord::is_damage),
                      field("damage_rate", &VehicleDamageRecord::damage_rate)};
  }
};

// [SECTION] vehicle controller

/// A three-wheeler on the ground plane: one steered wheel in front, two
/// driven wheels behind. Needs a RigidBody on the same object; while the
/// body is held (kinematic) the controller does nothing.
class VehicleController final : public ComponentOf<VehicleController> {
public:
  // Who drives.
  bool player_controlled = false; ///< the player's vehicle; the spawner marks it
  bool can_control = true;        ///< off: inputs are ignored and the vehicle coasts
  bool ai_driven = false;         ///< driven by an AI driver, not by the on-screen controls

  // Inputs as the controls or an AI driver last set them (set_inputs clamps).
  float throttle = 0.0F; ///< 0 to 1
  float brake = 0.0F;    ///< 0 to 1; below walking pace it reverses
  float steer = 0.0F;    ///< -1 full left to 1 full right
  void set_inputs(float throttle_input, float brake_input, float steer_input);

  // The model, per vehicle.
  float top_speed_kmh = 40.0F;
  float reverse_speed_kmh = 15.0F;
  float engine_force = 1500.0F;      ///< N at the driven wheels, at low speed
  float brake_force = 4000.0F;       ///< N
  float drag = 0.4F;                 ///< N per (m/s)²
  float rolling_resistance = 40.0F;  ///< N per m/s
  float lateral_grip = 8.0F;         ///< m/s² the tyres hold sideways before sliding
  float max_steer_degrees = 30.0F;   ///< front wheel lock at walking pace
  float turn_pull = 8.0F;            ///< m/s² of sideways pull a full-lock turn grows towards with speed
  float steer_ramp_seconds = 0.3F;   ///< from the middle to full lock while a steer is held
  float steer_centre_seconds = 0.2F; ///< from full lock back to the middle once let go
  float wheelbase = 1.9F;            ///< m, front wheel to rear axle

  // Where the front wheel is now, -1 full left to 1 full right; it follows `steer`.
  float wheel_position = 0.0F;

  /// 1/m: how sharply full lock curves the vehicle's way at `speed` m/s.
  [[nodiscard]] float full_lock_curvature(float speed) const;
  /// m/s: the fastest the vehicle can follow a curve of `curvature` (1/m) at
  /// full lock; 0 for one tighter than it can turn at all.
  [[nodiscard]] float speed_for_curvature(float curvature) const;

  // Damage, per vehicle.
  float min_collision_force = 3.0F; ///< m/s; slower contacts are ignored
  bool damage_enabled = true;
  Ref<AudioSource> crash_sound; ///< played on every collision that counts
  Ref<Object> contact_effect;   ///< shown at the first contact point of a damaging collision
  std::int32_t dents = 0;       ///< collisions hard enough to deform the body

  // Readout.
  float speed_kmh = 0.0F;

  /// Whether the on-screen controls and the dashboard may take this vehicle.
  [[nodiscard]] bool player_controllable() const { return can_control && !ai_driven; }

  void hide_contact_effect();
  static auto operations() {
    return std::array{
        Operation<VehicleController>{"hide_contact_effect", &VehicleController::hide_contact_effect}};
  }

  void on_first_frame() override;
  void on_physics_step() override;
  void on_frame() override;
  /// The collision damage hook.
  void on_collision(const Collision& hit) override;

  static constexpr auto fields() {
    using v = VehicleController;
    return std::tuple{field("player_controlled", &v::player_controlled),
                      field("can_control", &v::can_control),
                      field("ai_driven", &v::ai_driven),
                      field("throttle", &v::throttle),
                      field("brake", &v::brake),
                      field("steer", &v::steer),
                      field("top_speed_kmh", &v::top_speed_kmh),
                      field("reverse_speed_kmh", &v::reverse_speed_kmh),
                      field("engine_force", &v::engine_force),
                      field("brake_force", &v::brake_force),
                      field("drag", &v::drag),
                      field("rolling_resistance", &v::rolling_resistance),
                      field("lateral_grip", &v::lateral_grip),
                      field("max_steer_degrees", &v::max_steer_degrees),
                      field("turn_pull", &v::turn_pull),
                      field("steer_ramp_seconds", &v::steer_ramp_seconds),
                      field("steer_centre_seconds", &v::steer_centre_seconds),
                      field("wheelbase", &v::wheelbase),
                      field("wheel_position", &v::wheel_position),
                      field("min_collision_force", &v::min_collision_force),
                      field("damage_enabled", &v::damage_enabled),
                      field("crash_sound", &v::crash_sound, FieldRole::config),
                      field("contact_effect", &v::contact_effect, FieldRole::config),
                      field("dents", &v::dents),
                      field("speed_kmh", &v::speed_kmh)};
  }
};

// [SECTION] on-screen controls

/// Steering options of the on-screen controls, written from the player's
/// steering choice. The arrow buttons are there unless tilt replaces them.
struct InputSettings {
  bool steer_by_tilt = false;
  bool steer_by_wheel = false;
  bool on_screen_controls = true; ///< off: neither the buttons nor the keys feed any vehicle
  float tilt_sensitivity = 1.5F;  ///< steering per g of sideways device tilt

  static constexpr auto fields() {
    return std::tuple{field("steer_by_tilt", &InputSettings::steer_by_tilt),
                      field("steer_by_wheel", &InputSettings::steer_by_wheel),
                      field("on_screen_controls", &InputSettings::on_screen_controls),
                      field("tilt_sensitivity", &InputSettings::tilt_sensitivity)};
  }
};

/// What the dashboard shows.
struct DashboardSettings {
  bool use_dashboard = true;
  bool show_kmh = true; ///< false: miles per hour

  static constexpr auto fields() {
    return std::tuple{field("use_dashboard", &DashboardSettings::use_dashboard),
                      field("show_kmh", &DashboardSettings::show_kmh)};
  }
};

/// A button of the on-screen controls, held from a pointer going down on it
/// until a pointer comes up on it (or anywhere, when none is over a held
/// button: a finger that slid off lets go).
class HoldButton final : public ComponentOf<HoldButton>, public Widget {
public:
  /// How far it is held, 0 to 1; a finger holds it fully.
  [[nodiscard]] float amount() const { return amount_; }
  [[nodiscard]] bool held() const { return amount_ > 0.0F; }
  void hold(float amount = 1.0F);
  void release() { amount_ = 0.0F; }

  static constexpr auto fields() {
    return std::tuple{field("amount", &HoldButton::amount_), field("rect", &HoldButton::rect)};
  }

private:
  float amount_ = 0.0F;
};

/// The on-screen steering wheel: a pointer that goes down on it and drags
/// sideways turns it; full lock at `full_lock_drag` pixels.
class SteeringWheel final : public ComponentOf<SteeringWheel>, public Widget {
public:
  float full_lock_drag = 160.0F;
  /// -1 to 1, positive to the right.
  [[nodiscard]] float steer() const { return steer_; }
  void set_steer(float steer);
  void grab(float x);
  void drag_to(float x);
  void let_go();
  [[nodiscard]] bool grabbed() const { return grabbed_; }

  static constexpr auto fields() {
    using w = SteeringWheel;
    return std::tuple{field("full_lock_drag", &w::full_lock_drag), field("steer", &w::steer_),
                      field("grab_x", &w::grab_x_), field("grabbed", &w::grabbed_), field("rect", &w::rect)};
  }

private:
  float steer_ = 0.0F;
  float grab_x_ = 0.0F;
  bool grabbed_ = false;
};

/// The level's on-screen driving controls: reads its buttons, wheel and the
/// device tilt every frame and drives every listed vehicle it may control.
class DrivingControls final : public ComponentOf<DrivingControls> {
public:
  InputSettings input;
  DashboardSettings dashboard;
  Ref<HoldButton> gas;
  Ref<HoldButton> brake;
  Ref<HoldButton> left;
  Ref<HoldButton> right;
  Ref<SteeringWheel> wheel;
  /// The vehicles the controls drive; refresh_vehicles() lists them anew.
  std::vector<Ref<VehicleController>> vehicles;

  // What this frame read, after the game's hooks.
  float throttle_input = 0.0F;
  float brake_input = 0.0F;
  float left_input = 0.0F;
  float right_input = 0.0F;
  float tilt_input = 0.0F;
  float wheel_input = 0.0F;
  std::int32_t driver_turn = 0; ///< the driver figure's "turn": 1, 0 or -1
  /// The driver figure's animator, which gets "turn" every frame; the game's
  /// hooks find it on the controls' first frame.
  Ref<Animator> driver;

  /// Every player-controllable vehicle of the level, in creation order.
  void refresh_vehicles();
  /// Lets go of every button and the wheel; the listed vehicles get no input from now on.
  void release_all();

  void on_first_frame() override;
  void on_frame() override;

  static constexpr auto fields() {
    using d = DrivingControls;
    constexpr FieldRole config = FieldRole::config;
    return std::tuple{field("input", &d::input),
                      field("dashboard", &d::dashboard),
                      field("gas", &d::gas, config),
                      field("brake", &d::brake, config),
                      field("left", &d::left, config),
                      field("right", &d::right, config),
                      field("wheel", &d::wheel, config),
                      field("vehicles", &d::vehicles),
                      field("throttle_input", &d::throttle_input),
                      field("brake_input", &d::brake_input),
                      field("left_input", &d::left_input),
                      field("right_input", &d::right_input),
                      field("tilt_input", &d::tilt_input),
                      field("wheel_input", &d::wheel_input),
                      field("driver_turn", &d::driver_turn),
                      field("driver", &d::driver)};
  }

private:
  void read_pointer();
};

// [SECTION] the game's hook points

/// What the game decides inside the package. The Process holds one; the
/// default changes nothing, the game installs its own.
class VehicleHooks {
public:
  VehicleHooks() = default;
  VehicleHooks(const VehicleHooks&) = delete;
  VehicleHooks& operator=(const VehicleHooks&) = delete;
  virtual ~VehicleHooks() = default;
  /// Whether throttle and brake reach the vehicles this frame.
  [[nodiscard]] virtual bool pedals_work(Process& /*process*/) { return true; }
  /// The driver figure's "turn" from this frame's left and right steering.
  [[nodiscard]] virtual std::int32_t driver_turn(float /*left*/, float /*right*/) { return 0; }
  /// On the controls' first frame, after they listed their vehicles: the
  /// game names the driver figure's animator (`controls.driver`).
  virtual void controls_first_frame(DrivingControls& /*controls*/) {}
  /// A player-controllable vehicle's first frame, after the controls listed
  /// it: where the dashboard takes the vehicle.
  virtual void vehicle_first_frame(VehicleController& /*vehicle*/) {}
};

// [SECTION] camera

/// A camera rig that follows one object from behind and above, easing
/// towards its place so bumps and turns do not jerk the view.
class FollowCamera final : public ComponentOf<FollowCamera> {
public:
  Ref<Object> target;
  float distance = 6.0F;  ///< metres behind the target
  float height = 2.5F;    ///< metres above it
  float smoothing = 6.0F; ///< 1/s; how fast the rig catches up
  /// Further than this from its place, the rig jumps there (a new target, a teleport).
  float snap_distance = 30.0F;
  void on_after_frame() override;

  static constexpr auto fields() {
    using f = FollowCamera;
    return std::tuple{field("target", &f::target), field("distance", &f::distance),
                      field("height", &f::height), field("smoothing", &f::smoothing),
                      field("snap_distance", &f::snap_distance)};
  }
};

} // namespace tav
