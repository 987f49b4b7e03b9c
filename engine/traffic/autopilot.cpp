// The autopilot: pure pursuit along the route's points for the steering, and
// a target speed (cruise, the turns ahead, the traffic ahead, the end of the
// route) held with throttle and brake.

#include "platform/object.hpp"
#include "platform/physics.hpp"
#include "platform/process.hpp"
#include "platform/traffic.hpp"
#include "platform/vehicle.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tav {

namespace {

constexpr float comfortable_braking = 2.5F; ///< m/s² it plans stops with
constexpr float traffic_braking = 4.0F;     ///< m/s² it plans to brake for what is ahead with
constexpr float keep_behind = 3.0F;         ///< m to the car ahead when standing
constexpr float turn_speed = 15.0F / kmh_per_ms;
constexpr float turn_angle = 0.35F; ///< radians of heading change ahead that make a turn
constexpr float lost_distance = 15.0F;
constexpr float stuck_seconds = 30.0F;

} // namespace

Autopilot::Autopilot(const RoadNetwork& roads, const Route& route, float cruise_kmh)
    : cruise_(std::max(cruise_kmh, 0.0F) / kmh_per_ms) {
  if (route.found()) {
    path_ = roads.points(route, 2.0F);
  }
  along_.reserve(path_.size());
  float total = 0.0F;
  for (std::size_t i = 0; i < path_.size(); ++i) {
    total += i == 0 ? 0.0F : glm::length(flat(path_[i] - path_[i - 1]));
    along_.push_back(total);
  }
  total_ = total;
}

float Autopilot::remaining() const {
  return along_.empty() ? 0.0F : total_ - along_[std::min(progress_, along_.size() - 1)];
}

AutopilotState Autopilot::drive(VehicleController& vehicle, const TrafficSpawner* traffic) {
  if (path_.size() < 2) {
    vehicle.set_inputs(0.0F, 0.0F, 0.0F);
    return AutopilotState::lost;
  }
  Object& object = vehicle.object();
  const Vec3 position = flat(object.world_position());
  const Vec3 forward = flat_unit(object.world_rotation() * Vec3(0.0F, 0.0F, 1.0F));
  const Vec3 right(forward.z, 0.0F, -forward.x);
  const RigidBody* body = object.get<RigidBody>();
  const float speed = body != nullptr ? glm::dot(body->velocity(), forward) : 0.0F;

  // Where on the path it is: the nearest point a little way on from the last.
  std::size_t best = progress_;
  float nearest = glm::length(flat(path_[best]) - position);
  for (std::size_t k = progress_ + 1; k < path_.size() && k < progress_ + 40; ++k) {
    const float d = glm::length(flat(path_[k]) - position);
    if (d < nearest) {
      nearest = d;
      best = k;
    }
  }
  progress_ = best;
  if (nearest > lost_distance) {
    vehicle.set_inputs(0.0F, 0.0F, 0.0F);
    return AutopilotState::lost;
  }
  float s = along_[progress_];
  if (progress_ + 1 < path_.size()) {
    const Vec3 seg = flat(path_[progress_ + 1] - path_[progress_]);
    const float length = glm::length(seg);
    if (length > 1e-6F) {
      s += std::clamp(glm::dot(position - flat(path_[progress_]), seg / length), -length, length);
    }
  }
  const float left_to_go = total_ - s;

  // Steering: aim at a point further along the path, further the faster.
  const float look = std::clamp(3.0F + 0.6F * std::abs(speed), 4.0F, 12.0F);
  Vec3 aim = flat(path_.back());
  if (s + look >= total_) {
    const Vec3 last = flat_unit(path_.back() - path_[path_.size() - 2]);
    aim += last * (s + look - total_);
  } else {
    const auto it =
        std::lower_bound(along_.begin() + static_cast<std::ptrdiff_t>(progress_), along_.end(), s + look);
    aim = flat(path_[static_cast<std::size_t>(it - along_.begin())]);
  }
  const Vec3 to = aim - position;
  const float alpha = std::atan2(glm::dot(to, right), glm::dot(to, forward));
  const float distance = std::max(glm::length(to), 1.0F);
  const float curvature = 2.0F * std::sin(alpha) / distance;
  const float wheel_angle = std::atan(curvature * vehicle.wheelbase);
  const float lock = vehicle.max_steer_degrees * std::numbers::pi_v<float> / 180.0F /
                     (1.0F + std::abs(speed) * kmh_per_ms / std::max(vehicle.steer_fade_kmh, 1.0F));
  const float steer = std::clamp(wheel_angle / std::max(lock, 1e-3F), -1.0F, 1.0F);

  // Speed: the least of what the route, the turns and the traffic allow.
  float target = std::min(cruise_, vehicle.top_speed_kmh / kmh_per_ms);
  const Vec3 heading_now =
      progress_ + 1 < path_.size() ? flat_unit(path_[progress_ + 1] - path_[progress_]) : forward;
  for (std::size_t k = progress_ + 1; k + 1 < path_.size() && along_[k] < s + 25.0F; ++k) {
    const Vec3 d = flat_unit(path_[k + 1] - path_[k]);
    if (std::acos(std::clamp(glm::dot(d, heading_now), -1.0F, 1.0F)) > turn_angle) {
      const float before = std::max(along_[k] - s, 0.0F);
      target = std::min(target, std::sqrt(turn_speed * turn_speed + 2.0F * comfortable_braking * before));
      break;
    }
  }
  if (!keep_going_) {
    target = std::min(target, std::sqrt(2.0F * comfortable_braking * std::max(left_to_go - 0.3F, 0.0F)));
  }
  // What the way alone asks for: standing still while it asks to move is
  // being stuck, whether a kerb holds the vehicle or a car that in turn
  // waits for it (two waits on each other never end by themselves).
  const float wanted = target;
  if (traffic != nullptr) {
    const float gap = traffic->gap_ahead(position, forward, 1.8F);
    target = std::min(target, std::sqrt(2.0F * traffic_braking * std::max(gap - keep_behind, 0.0F)));
  }

  const double dt = vehicle.process().clock().delta_time();
  if (!keep_going_ && left_to_go < 1.5F && std::abs(speed) < 0.03F) {
    vehicle.set_inputs(0.0F, 0.0F, 0.0F);
    return AutopilotState::arrived;
  }
  if (wanted > 1.0F && std::abs(speed) < 0.2F) {
    still_for_ += static_cast<float>(dt);
    if (still_for_ > stuck_seconds) {
      vehicle.set_inputs(0.0F, 0.0F, 0.0F);
      return AutopilotState::lost;
    }
  } else {
    still_for_ = 0.0F;
  }

  const float error = target - speed;
  float throttle = 0.0F;
  float brake = 0.0F;
  if (error > 0.0F) {
    // What holds the target against drag and rolling, and a push for the rest.
    const float hold = (vehicle.drag * target * target + vehicle.rolling_resistance * target) /
                       std::max(vehicle.engine_force, 1.0F);
    throttle = std::clamp(hold + 0.8F * error, 0.0F, 1.0F);
  } else if (error < -0.3F && speed > 0.6F) {
    brake = std::clamp(-0.4F * error, 0.0F, 1.0F);
  } else if (target < 0.1F && speed > 0.02F) {
    // Below walking pace the brake pedal reverses; a touch of it stops the roll.
    brake = std::clamp(speed * 2.0F, 0.0F, 1.0F);
  }
  vehicle.set_inputs(throttle, brake, steer);
  return AutopilotState::driving;
}

} // namespace tav
