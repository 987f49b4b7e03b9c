#include "platform/audio.hpp"
#include "platform/object.hpp"
#include "platform/physics.hpp"
#include "platform/process.hpp"
#include "platform/vehicle.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tav {

namespace {

/// 1/s: how quickly the body's turning follows the front wheel.
constexpr float yaw_response = 12.0F;
/// Below this forward speed (m/s) the brake pedal reverses.
constexpr float reverse_below = 0.5F;

/// The wheel moved from `now` towards `wanted` in one step of `dt`: out
/// from the middle at the ramp's pace, back towards it (let go, or turned the
/// other way) at the centring pace.
float follow_wheel(float now, float wanted, float dt, float ramp_seconds, float centre_seconds) {
  const bool returning = std::abs(wanted) < std::abs(now) || wanted * now < 0.0F;
  const float seconds = returning ? centre_seconds : ramp_seconds;
  if (seconds <= 0.0F) {
    return wanted;
  }
  const float most = dt / seconds;
  float next = now + std::clamp(wanted - now, -most, most);
  // Through the middle the centring pace ends: the other side ramps in.
  if (now * next < 0.0F && returning) {
    next = 0.0F;
  }
  return next;
}

} // namespace

float VehicleController::full_lock_curvature(float speed) const {
  const float lock = std::clamp(max_steer_degrees, 1.0F, 60.0F) * std::numbers::pi_v<float> / 180.0F;
  const float tightest = std::max(wheelbase, 0.1F) / std::tan(lock);
  return 1.0F / (tightest + speed * speed / std::max(turn_pull, 0.1F));
}

float VehicleController::speed_for_curvature(float curvature) const {
  const float tightest = 1.0F / full_lock_curvature(0.0F);
  const float radius = 1.0F / std::max(std::abs(curvature), 1e-4F);
  return std::sqrt(std::max(turn_pull, 0.1F) * std::max(radius - tightest, 0.0F));
}

void VehicleController::set_inputs(float throttle_input, float brake_input, float steer_input) {
  // NaN from a broken sensor reads as no input.
  const auto clean = [](float v, float lo) { return std::isnan(v) ? 0.0F : std::clamp(v, lo, 1.0F); };
  throttle = clean(throttle_input, 0.0F);
  brake = clean(brake_input, 0.0F);
  steer = clean(steer_input, -1.0F);
}

void VehicleController::on_first_frame() {
  if (!player_controllable()) {
    return;
  }
  if (auto* controls = world().find_first<DrivingControls>();
      controls != nullptr && controls->input.on_screen_controls) {
    controls->refresh_vehicles();
  }
  process().vehicle_hooks().vehicle_first_frame(*this);
}

void VehicleController::on_physics_step() {
  RigidBody* body = object().get<RigidBody>();
  if (body == nullptr || body->kind != BodyKind::dynamic) {
    return;
  }
  const float dt = static_cast<float>(Clock::physics_step);
  const float mass = std::max(body->mass, 1.0F);
  const Quat rotation = object().world_rotation();
  const Vec3 forward = flat_unit(rotation * Vec3(0.0F, 0.0F, 1.0F));
  const Vec3 right(forward.z, 0.0F, -forward.x);
  const Vec3 v = body->velocity();
  const float along = glm::dot(v, forward);
  const float across = glm::dot(v, right);
  const bool driven = can_control || ai_driven;
  const float gas = driven ? throttle : 0.0F;
  const float stop = driven ? brake : 0.0F;
  const float wheel = driven ? steer : 0.0F;

  float push = 0.0F;
  const float top = top_speed_kmh / kmh_per_ms;
  if (gas > 0.0F && top > 0.0F) {
    // Full force until the last fifth of the top speed, then fading to none at it.
    const float fade = std::clamp((top - along) / (0.2F * top), 0.0F, 1.0F);
    push += gas * engine_force * fade;
  }
  if (stop > 0.0F) {
    if (along > reverse_below) {
      // Never more than stops the vehicle within this step, so braking cannot reverse it.
      push -= std::min(stop * brake_force, mass * along / dt);
    } else if (-along < reverse_speed_kmh / kmh_per_ms) {
      push -= stop * engine_force * 0.5F;
    }
  }
  push -= drag * along * std::abs(along) + rolling_resistance * along;

  // The tyres cancel sliding up to their grip; beyond it the vehicle skids.
  const float sideways = std::clamp(-across / dt, -lateral_grip, lateral_grip);
  body->add_force(forward * push + right * (mass * sideways));

  // The front wheel follows the steer input at a hand's pace and sets how
  // sharply the way curves, less so the faster; the turn never asks more
  // sideways pull than the tyres hold.
  wheel_position = std::isnan(wheel_position) ? 0.0F : std::clamp(wheel_position, -1.0F, 1.0F);
  wheel_position = follow_wheel(wheel_position, wheel, dt, steer_ramp_seconds, steer_centre_seconds);
  float turn = along * wheel_position * full_lock_curvature(along);
  const float most = lateral_grip / std::max(std::abs(along), 1.0F);
  turn = std::clamp(turn, -most, most);
  const float w = body->angular_velocity();
  body->set_angular_velocity(w + (turn - w) * std::min(1.0F, yaw_response * dt));
  speed_kmh = glm::length(v) * kmh_per_ms;
}

void VehicleController::on_frame() {
  if (const RigidBody* body = object().get<RigidBody>()) {
    speed_kmh = glm::length(body->velocity()) * kmh_per_ms;
  }
}

void VehicleController::on_collision(const Collision& hit) {
  const Vec3 v = hit.relative_velocity;
  if (hit.contacts.empty() || glm::length(v) < min_collision_force) {
    return;
  }
  if (AudioSource* sound = crash_sound.get()) {
    sound->play();
  }
  if (!damage_enabled) {
    return;
  }
  const ContactPoint& first = hit.contacts.front();
  if (Object* effect = contact_effect.get()) {
    effect->set_world_position(first.point);
    effect->set_active(true);
    invoke("hide_contact_effect", 0.5);
  }
  // The vertical share of the hit does not count: a bump from below or above
  // is not a crash.
  const Vec3 n = first.normal;
  const Vec3 up = object().world_rotation() * Vec3(0.0F, 1.0F, 0.0F);
  const Vec3 level = v * (1.0F - std::abs(glm::dot(up, n)));
  const float length = glm::length(level);
  const Vec3 unit = length > 0.0F ? level / length : Vec3(0.0F);
  const float rate = std::abs(glm::dot(n, unit)) * length;
  auto& report = process().globals().get<VehicleDamageRecord>();
  report.damage_rate = rate;
  report.is_damage = true;
  if (rate >= min_collision_force) {
    ++dents;
  }
}

void VehicleController::hide_contact_effect() {
  if (Object* effect = contact_effect.get()) {
    effect->set_active(false);
  }
}

} // namespace tav
