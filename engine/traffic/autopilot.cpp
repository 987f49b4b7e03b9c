// The autopilot: pure pursuit along the route's points for the steering, and
// a target speed (cruise, the turns ahead, the traffic ahead, a crossing
// that is not its turn, the end of the route) held with throttle and brake.

#include "platform/object.hpp"
#include "platform/physics.hpp"
#include "platform/process.hpp"
#include "platform/traffic.hpp"
#include "platform/vehicle.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace tav {

namespace {

constexpr float path_spacing = 2.0F;        ///< m between the route's points
constexpr std::size_t points_searched = 40; ///< how far on from the last place it looks for the nearest point
constexpr float lost_distance = 15.0F;      ///< m off the path that is off its way

// Steering: the point aimed at lies this far along, further the faster.
constexpr float aim_base = 3.0F;           ///< m
constexpr float aim_per_speed = 0.6F;      ///< m per m/s
constexpr float aim_nearest = 4.0F;        ///< m
constexpr float aim_furthest = 12.0F;      ///< m
constexpr float least_aim_distance = 1.0F; ///< m, so a point underneath cannot turn the wheel hard

// Speed.
constexpr float comfortable_braking = 2.5F; ///< m/s² it plans stops and turns with
constexpr float traffic_braking = 4.0F;     ///< m/s² it plans to brake for what is ahead with
constexpr float keep_behind = 3.0F;         ///< m to the car ahead when standing
constexpr float turn_speed = 15.0F / kmh_per_ms;
constexpr float turn_angle = 0.35F;      ///< radians of heading change ahead that make a turn
constexpr float turn_look = 25.0F;       ///< m ahead it looks for a turn
constexpr float lock_share = 0.85F;      ///< of full lock it plans a bend with
constexpr float least_turn_speed = 1.5F; ///< m/s: it never plans a bend slower
constexpr float stop_short = 0.3F;       ///< m short of the route's end it plans to stand
constexpr float stop_line = 0.5F;        ///< m short of a crossing that is not its turn, bumper first

// Arriving and being stuck.
constexpr float arrived_within = 1.5F; ///< m of the end
constexpr float arrived_speed = 0.03F; ///< m/s: standing
constexpr float wants_to_move = 1.0F;  ///< m/s the way asks for that counts as moving on
constexpr float standing_speed = 0.2F; ///< m/s below which it stands
constexpr float stuck_seconds = 30.0F; ///< standing while the way asks to move, with nothing moving ahead
constexpr float queue_moves = 0.25F;   ///< m the gap ahead changes by when the queue creeps on

// Pedals.
constexpr float throttle_gain = 0.8F; ///< throttle per m/s short of the target
constexpr float brake_gain = 0.4F;    ///< brake per m/s over it
constexpr float brake_over = 0.3F;    ///< m/s over the target before it brakes
constexpr float brake_above = 0.6F;   ///< m/s: slower, the brake pedal would soon reverse
constexpr float creep_target = 0.1F;  ///< m/s: a target this low means stand
constexpr float creep_speed = 0.02F;  ///< m/s of roll still worth stopping
constexpr float creep_brake = 2.0F;   ///< brake per m/s of that roll

} // namespace

/// Where the vehicle is and how it moves, in the ground plane.
struct Autopilot::Pose {
  Vec3 position;
  Vec3 forward;
  Vec3 right;
  float speed = 0.0F; ///< m/s forwards
};

Autopilot::Autopilot(const RoadNetwork& roads, const Route& route, float cruise_kmh) {
  replan(roads, route, cruise_kmh);
}

void Autopilot::replan(const RoadNetwork& roads, const Route& route, float cruise_kmh) {
  // Room for a route over every link, the most a shortest way can take (its
  // first link may come again at its end): replanned in place, the autopilot
  // then never grows its storage again.
  std::size_t most_points = 1;
  std::size_t longest = 0;
  for (const LaneLink& link : roads.links) {
    const std::size_t points =
        static_cast<std::size_t>(std::ceil(std::max(link.length, 0.0F) / path_spacing)) + 1;
    most_points += points;
    longest = std::max(longest, points);
  }
  most_points += longest;
  path_.clear();
  path_.reserve(most_points);
  along_.clear();
  along_.reserve(most_points);
  crossings_.clear();
  crossings_.reserve(roads.links.size() + 1);
  if (route.found()) {
    roads.points_into(path_, route, path_spacing);
  }
  float total = 0.0F;
  for (std::size_t i = 0; i < path_.size(); ++i) {
    total += i == 0 ? 0.0F : glm::length(flat(path_[i] - path_[i - 1]));
    along_.push_back(total);
  }
  total_ = total;
  find_crossings(roads, route);
  progress_ = 0;
  cruise_ = std::max(cruise_kmh, 0.0F) / kmh_per_ms;
  keep_going_ = false;
  still_for_ = 0.0F;
  queue_gap_ = -1.0F;
  queue_crossing_ = 0;
  holding_for_ = -1;
}

// Where the route enters each crossing and the way it takes through it.
void Autopilot::find_crossings(const RoadNetwork& roads, const Route& route) {
  float along = 0.0F;
  for (std::size_t i = 0; i < route.links.size(); ++i) {
    const std::int32_t link = route.links[i];
    const LaneLink& lane = roads.links[static_cast<std::size_t>(link)];
    if (lane.crossing >= 0 && i > 0) {
      crossings_.push_back({along, lane.crossing, link});
    }
    along += i == 0 ? lane.length - route.start_s : lane.length;
  }
}

float Autopilot::remaining() const {
  return along_.empty() ? 0.0F : total_ - along_[std::min(progress_, along_.size() - 1)];
}

// The nearest point a little way on from the last, and the metres along the
// path to the vehicle there (below 0 before the first point); none when it
// is off its way.
std::optional<float> Autopilot::place_on_path(const Pose& pose) {
  std::size_t best = progress_;
  float nearest = glm::length(flat(path_[best]) - pose.position);
  for (std::size_t k = progress_ + 1; k < path_.size() && k < progress_ + points_searched; ++k) {
    const float d = glm::length(flat(path_[k]) - pose.position);
    if (d < nearest) {
      nearest = d;
      best = k;
    }
  }
  progress_ = best;
  if (nearest > lost_distance) {
    return std::nullopt;
  }
  float s = along_[progress_];
  if (progress_ + 1 < path_.size()) {
    const Vec3 seg = flat(path_[progress_ + 1] - path_[progress_]);
    const float length = glm::length(seg);
    if (length > 1e-6F) {
      s += std::clamp(glm::dot(pose.position - flat(path_[progress_]), seg / length), -length, length);
    }
  }
  return s;
}

// Pure pursuit: the wheel angle that curves onto a point further along.
float Autopilot::steering(const VehicleController& vehicle, const Pose& pose, float s) const {
  const float look = std::clamp(aim_base + aim_per_speed * std::abs(pose.speed), aim_nearest, aim_furthest);
  Vec3 aim = flat(path_.back());
  if (s + look >= total_) {
    const Vec3 last = flat_unit(path_.back() - path_[path_.size() - 2]);
    aim += last * (s + look - total_);
  } else {
    const auto it =
        std::lower_bound(along_.begin() + static_cast<std::ptrdiff_t>(progress_), along_.end(), s + look);
    aim = flat(path_[static_cast<std::size_t>(it - along_.begin())]);
  }
  const Vec3 to = aim - pose.position;
  const float alpha = std::atan2(glm::dot(to, pose.right), glm::dot(to, pose.forward));
  const float distance = std::max(glm::length(to), least_aim_distance);
  const float curvature = 2.0F * std::sin(alpha) / distance;
  return std::clamp(curvature / vehicle.full_lock_curvature(pose.speed), -1.0F, 1.0F);
}

// What the way alone allows: the cruise up to the top speed, slower into the
// next turn, and a stop at the end unless it keeps going.
float Autopilot::way_speed(const VehicleController& vehicle, const Pose& pose, float s) const {
  float target = std::min(cruise_, vehicle.top_speed_kmh / kmh_per_ms);
  const Vec3 heading_now =
      progress_ + 1 < path_.size() ? flat_unit(path_[progress_ + 1] - path_[progress_]) : pose.forward;
  bool turn_seen = false;
  for (std::size_t k = progress_ + 1; k + 1 < path_.size() && along_[k] < s + turn_look; ++k) {
    const Vec3 d = flat_unit(path_[k + 1] - path_[k]);
    const float before = std::max(along_[k] - s, 0.0F);
    if (!turn_seen && std::acos(std::clamp(glm::dot(d, heading_now), -1.0F, 1.0F)) > turn_angle) {
      target = std::min(target, std::sqrt(turn_speed * turn_speed + 2.0F * comfortable_braking * before));
      turn_seen = true;
    }
    // Slow enough that full lock, with some to spare, holds the tightest bend ahead.
    const Vec3 previous = flat_unit(path_[k] - path_[k - 1]);
    const float bend =
        std::acos(std::clamp(glm::dot(d, previous), -1.0F, 1.0F)) / std::max(along_[k + 1] - along_[k], 0.1F);
    if (bend > 1e-3F) {
      const float can = std::max(vehicle.speed_for_curvature(bend / lock_share), least_turn_speed);
      target = std::min(target, std::sqrt(can * can + 2.0F * comfortable_braking * before));
    }
  }
  if (!keep_going_) {
    target = std::min(target, stopping_speed(comfortable_braking, total_ - s - stop_short));
  }
  return target;
}

// What the traffic allows: room to stop behind what is ahead (nothing seen
// within the look-ahead is no limit at all), and its turn at a crossing as
// the traffic takes turns: it waits at the stop line while cars inside go
// another way, unless it could no longer stop there. Once inside it never
// waits: the traffic gives way to a vehicle inside.
float Autopilot::traffic_speed(const TrafficSpawner& traffic, const Pose& pose, float s) {
  float target = std::numeric_limits<float>::infinity();
  const float gap = traffic.gap_ahead(pose.position, pose.forward, player_half_length);
  if (gap < traffic.look_ahead) {
    target = stopping_speed(traffic_braking, gap - keep_behind);
  }
  // Only what holds the vehicle back counts as a wait: a car or a busy
  // crossing further on than the vehicle could stop short of at walking
  // pace leaves it standing for another reason (a kerb, a wall).
  const bool queued = target < wants_to_move;
  std::int32_t busy = 0;
  // Only the next crossing matters. They lie in order along the way: it is
  // the first not yet reached.
  const auto next = std::partition_point(crossings_.begin(), crossings_.end(),
                                         [s](const CrossingAhead& c) { return c.along <= s; });
  if (next == crossings_.end()) {
    holding_for_ = -1;
  } else {
    const CrossingAhead& crossing = *next;
    const float to_line = crossing.along - s - player_half_length - stop_line;
    const auto index = static_cast<std::size_t>(crossing.crossing);
    const CrossingTurn* turn = index < traffic.turns.size() ? &traffic.turns[index] : nullptr;
    const bool can_stop = to_line >= pose.speed * pose.speed / (2.0F * traffic_braking);
    const bool busy_across = turn != nullptr && turn->inside > 0 && turn->way != crossing.way;
    // Once it brakes for a busy crossing it keeps braking up to the line,
    // even when the brake lags its plan and the stop is no longer a
    // comfortable one: the way through the cross traffic is only for a
    // vehicle that was already too close when the crossing filled.
    const auto ahead = static_cast<std::int32_t>(next - crossings_.begin());
    const bool holding = holding_for_ == ahead && to_line > 0.0F;
    holding_for_ = busy_across && (can_stop || holding) ? ahead : -1;
    if (busy_across && (can_stop || holding)) {
      const float at_line = stopping_speed(comfortable_braking, to_line);
      target = std::min(target, at_line);
      if (at_line < wants_to_move) {
        busy = turn->inside * 1000 + turn->way;
      }
    }
  }
  // A queue that creeps on, or a crossing the traffic goes through, is moving:
  // waiting there is not being stuck.
  const float held_gap = queued ? gap : traffic.look_ahead;
  if (std::abs(held_gap - queue_gap_) > queue_moves || busy != queue_crossing_) {
    queue_gap_ = held_gap;
    queue_crossing_ = busy;
    still_for_ = 0.0F;
  }
  return target;
}

float Autopilot::stopping_speed(float braking, float metres) {
  return std::sqrt(2.0F * braking * std::max(metres, 0.0F));
}

// Throttle to hold the target against drag and rolling, with a push for the
// rest; the brake for what is over it, and a touch of it to stop a creep
// (below walking pace the brake pedal reverses).
void Autopilot::pedals(VehicleController& vehicle, float target, float speed, float steer) {
  const float error = target - speed;
  float throttle = 0.0F;
  float brake = 0.0F;
  if (error > 0.0F) {
    const float hold = (vehicle.drag * target * target + vehicle.rolling_resistance * target) /
                       std::max(vehicle.engine_force, 1.0F);
    throttle = std::clamp(hold + throttle_gain * error, 0.0F, 1.0F);
  } else if (error < -brake_over && speed > brake_above) {
    brake = std::clamp(-brake_gain * error, 0.0F, 1.0F);
  } else if (target < creep_target && speed > creep_speed) {
    brake = std::clamp(speed * creep_brake, 0.0F, 1.0F);
  }
  vehicle.set_inputs(throttle, brake, steer);
}

AutopilotState Autopilot::drive(VehicleController& vehicle, const TrafficSpawner* traffic) {
  if (path_.size() < 2) {
    vehicle.set_inputs(0.0F, 0.0F, 0.0F);
    return AutopilotState::lost;
  }
  const Object& object = vehicle.object();
  Pose pose;
  pose.position = flat(object.world_position());
  pose.forward = flat_unit(object.world_rotation() * Vec3(0.0F, 0.0F, 1.0F));
  pose.right = Vec3(pose.forward.z, 0.0F, -pose.forward.x);
  const RigidBody* body = object.get<RigidBody>();
  pose.speed = body != nullptr ? glm::dot(body->velocity(), pose.forward) : 0.0F;

  const std::optional<float> placed = place_on_path(pose);
  if (!placed) {
    vehicle.set_inputs(0.0F, 0.0F, 0.0F);
    return AutopilotState::lost;
  }
  const float s = *placed;
  const float steer = steering(vehicle, pose, s);
  // Standing still while the way alone asks to move is being stuck, whether
  // a kerb holds the vehicle or a car that in turn waits for it (two waits on
  // each other never end by themselves); a queue that moves is not.
  const float wanted = way_speed(vehicle, pose, s);
  const float target = traffic != nullptr ? std::min(wanted, traffic_speed(*traffic, pose, s)) : wanted;

  if (!keep_going_ && total_ - s < arrived_within && std::abs(pose.speed) < arrived_speed) {
    vehicle.set_inputs(0.0F, 0.0F, 0.0F);
    return AutopilotState::arrived;
  }
  if (wanted > wants_to_move && std::abs(pose.speed) < standing_speed) {
    still_for_ += static_cast<float>(vehicle.process().clock().delta_time());
    if (still_for_ > stuck_seconds) {
      vehicle.set_inputs(0.0F, 0.0F, 0.0F);
      return AutopilotState::lost;
    }
  } else {
    still_for_ = 0.0F;
  }
  pedals(vehicle, target, pose.speed, steer);
  return AutopilotState::driving;
}

} // namespace tav
