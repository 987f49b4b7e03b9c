// Fair traffic: a car brakes for the player's taxi wherever the taxi stands
// on the way the car is about to take, through a turn or across a crossing
// as much as along a straight lane, and not only where the taxi's centre is
// in the corridor straight ahead. So a dent comes from the player's own move.

#include "engine/traffic/traffic_grid.hpp"
#include "platform/object.hpp"
#include "platform/physics.hpp"
#include "platform/traffic.hpp"
#include "platform/vehicle.hpp"

#include <algorithm>
#include <cmath>

namespace tav {

namespace {
constexpr float way_step = 1.0F; ///< m between the points of the way it looks along
/// m from the way's middle to the taxi's body that puts the taxi in the
/// car's way: the car's half width and a little room.
constexpr float car_reach = 1.3F;

/// How far `point` lies from the taxi's body, a box of `half` extents
/// (x across, z along) at `centre` facing `forward`, on the ground plane.
float distance_to_body(Vec3 point, Vec3 centre, Vec3 forward, Vec2 half) {
  const Vec3 d = point - centre;
  const float along = std::abs(d.x * forward.x + d.z * forward.z) - half.y;
  const float across = std::abs(d.x * forward.z - d.z * forward.x) - half.x;
  return glm::length(Vec2(std::max(along, 0.0F), std::max(across, 0.0F)));
}
} // namespace

float TrafficSpawner::room_before_player(const RoadNetwork& network, const TrafficCar& car) const {
  const VehicleController* player = grid_->player.get();
  if (player == nullptr || !player->object().active_in_hierarchy()) {
    return look_ahead;
  }
  const Object& body = player->object();
  const Vec3 taxi = flat(body.world_position());
  const Vec3 forward = flat_unit(body.world_rotation() * Vec3(0.0F, 0.0F, 1.0F));
  const Collider* shape = body.get<Collider>();
  const Vec2 half = shape != nullptr ? 0.5F * Vec2(shape->size.x, shape->size.z)
                                     : Vec2(0.5F * player_half_length, player_half_length);
  const Vec3 here = flat(network.point(car.link, car.s));
  // Most cars are nowhere near the taxi: one distance settles it for them.
  if (glm::length(taxi - here) > look_ahead + car.half_length + car_reach + glm::length(half)) {
    return look_ahead;
  }
  std::int32_t link = car.link;
  float s = car.s;
  for (float ahead = way_step; ahead <= look_ahead + car.half_length; ahead += way_step) {
    s += way_step;
    // On along the links as the car will drive them: its chosen way through
    // the coming crossing, then the lane out of it.
    while (s > network.links[static_cast<std::size_t>(link)].length) {
      const LaneLink& on = network.links[static_cast<std::size_t>(link)];
      const std::int32_t next = on.ends_at >= 0     ? car.through
                                : on.next_count > 0 ? network.next[static_cast<std::size_t>(on.first_next)]
                                                    : -1;
      if (next < 0) {
        return look_ahead;
      }
      s -= on.length;
      link = next;
    }
    if (distance_to_body(flat(network.point(link, s)), taxi, forward, half) < car_reach) {
      // Where its front bumper meets the taxi.
      return std::max(ahead - car.half_length, 0.0F);
    }
  }
  return look_ahead;
}

} // namespace tav
