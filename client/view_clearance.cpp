#include "client/view_clearance.hpp"

#include "platform/object.hpp"
#include "platform/physics.hpp"
#include "platform/traffic.hpp"

#include <algorithm>
#include <cmath>

namespace tav::client {

namespace {
/// m of sky kept between the roof and the line of sight.
constexpr float roof_margin = 0.25F;
/// The eye rises at most this far; further it closes in instead.
constexpr float most_rise = 3.5F;
/// 1/s: how quickly the view takes up a change.
constexpr float easing = 3.0F;
/// What counts as beside the line of sight, either way, m.
constexpr float side_margin = 0.4F;
} // namespace

ViewClearance clearance_needed(Vec3 eye, Vec3 target, Vec3 forward, float half_length, float ground,
                               std::span<const Obstacle> obstacles) {
  const Vec3 right{forward.z, 0.0F, -forward.x};
  const float distance = glm::dot(target - eye, forward); // how far behind the taxi the eye is
  const float rear = half_length;                         // the taxi's rear, behind its centre
  ViewClearance need;
  if (distance <= rear + 0.5F) {
    return need;
  }
  const float eye_height = eye.y;
  for (const Obstacle& o : obstacles) {
    const Vec3 to = o.centre - target;
    const float behind = -glm::dot(to, forward);
    // One touching the taxi counts from just behind the taxi's rear.
    const float near_edge = std::max(behind - o.half_length, rear + 0.5F);
    if (behind <= rear || near_edge >= distance ||
        std::abs(glm::dot(to, right)) > o.half_width + side_margin) {
      continue;
    }
    // The line from the eye to the rear's foot, as high as the roof where the obstacle begins.
    const float clear = o.top + roof_margin;
    if (clear <= ground) {
      continue;
    }
    const float wanted = ground + (clear - ground) * (distance - rear) / std::max(near_edge - rear, 0.1F);
    const float rise = wanted - eye_height;
    if (rise <= need.rise && need.closer <= 0.0F) {
      continue;
    }
    if (rise <= most_rise) {
      need.rise = std::max(need.rise, rise);
      continue;
    }
    // As high as it goes, and near enough that the line clears the roof from there.
    const float top = eye_height + most_rise;
    const float reach = rear + (top - ground) * (near_edge - rear) / (clear - ground);
    need.rise = most_rise;
    need.closer = std::max(need.closer, distance - std::max(reach, near_edge + 0.5F));
  }
  need.rise = std::max(need.rise, 0.0F);
  need.closer = std::clamp(need.closer, 0.0F, std::max(distance - rear - 1.0F, 0.0F));
  return need;
}

ViewClearance ClearView::update(const World& world, Vec3 eye, const Object& followed, Vec3 forward,
                                float dt) {
  const Vec3 target = followed.world_position();
  near_.clear();
  if (const TrafficSpawner* traffic = world.find_first<TrafficSpawner>()) {
    for (const TrafficCar& car : traffic->cars) {
      const RigidBody* body = car.body.get();
      if (body == nullptr || !body->object().active_in_hierarchy()) {
        continue;
      }
      const Object& o = body->object();
      const Vec3 at = o.world_position();
      if (glm::distance(at, target) > 30.0F) {
        continue;
      }
      const Collider* shape = o.get<Collider>();
      const Vec3 size = shape != nullptr ? shape->size : Vec3{1.8F, 1.5F, 2.0F * car.half_length};
      near_.push_back({at, 0.5F * size.z, 0.5F * size.x, at.y + 0.5F * size.y});
    }
  }
  // Its rear from a quarter of its height up: the lower half stays in sight.
  const Collider* own = followed.get<Collider>();
  const Vec3 size = own != nullptr ? own->size : Vec3{1.6F, 1.6F, 2.0F * player_half_length};
  const ViewClearance need =
      clearance_needed(eye, target, forward, 0.5F * size.z, target.y - 0.25F * size.y, near_);
  const float share = 1.0F - std::exp(-easing * std::max(dt, 0.0F));
  now_.rise += (need.rise - now_.rise) * share;
  now_.closer += (need.closer - now_.closer) * share;
  return now_;
}

} // namespace tav::client
