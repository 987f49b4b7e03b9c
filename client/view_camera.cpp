#include "client/view_camera.hpp"

#include "client/view_clearance.hpp"
#include "platform/object.hpp"
#include "platform/render.hpp"
#include "platform/vehicle.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace tav::client {

namespace {
constexpr float near_plane = 0.3F;
constexpr float far_plane = 900.0F;
// The world is y up with +z forward, as the game's transforms are, which is
// a left-handed frame.
constexpr Vec3 forward{0.0F, 0.0F, 1.0F};
constexpr Vec3 up{0.0F, 1.0F, 0.0F};
} // namespace

glm::mat4 world_matrix(const Object& object) {
  const Transform& t = object.transform();
  glm::mat4 local = glm::translate(glm::mat4{1.0F}, t.position) * glm::mat4_cast(t.rotation);
  local = glm::scale(local, t.scale);
  return object.parent() != nullptr ? world_matrix(*object.parent()) * local : local;
}

ViewCamera view_camera(const World& world, float aspect, ClearView* clear, float dt) {
  ViewCamera v;
  float fov = 60.0F;
  const Camera* camera = world.find_first<Camera>();
  if (camera == nullptr) {
    v.eye = {0.0F, 12.0F, -30.0F};
    v.view = glm::lookAtLH(v.eye, Vec3{0.0F, 0.0F, 10.0F}, up);
  } else {
    const Object& o = camera->object();
    fov = std::clamp(camera->field_of_view, 10.0F, 120.0F);
    v.eye = o.world_position();
    const Quat rotation = o.world_rotation();
    Vec3 look = v.eye + rotation * forward;
    const auto* rig = o.get<FollowCamera>();
    if (const Object* followed = rig != nullptr ? rig->target.get() : nullptr) {
      look = followed->world_position() + rotation * Vec3{0.0F, 0.8F, 6.0F};
      if (clear != nullptr) {
        Vec3 ahead = rotation * forward;
        ahead.y = 0.0F;
        const float length = glm::length(ahead);
        ahead = length > 1e-4F ? ahead / length : forward;
        const ViewClearance by = clear->update(world, v.eye, *followed, ahead, dt);
        v.eye += up * by.rise + ahead * by.closer;
        // Looking further down toward the taxi as it rises, so the taxi stays in the picture.
        const float lifted = std::min((by.rise + by.closer) / 5.0F, 1.0F);
        look = glm::mix(look, followed->world_position(), 0.75F * lifted);
      }
    }
    v.view = glm::lookAtLH(v.eye, look, rotation * up);
  }
  v.projection = glm::perspectiveLH_NO(glm::radians(fov), std::max(aspect, 0.01F), near_plane, far_plane);
  return v;
}

} // namespace tav::client
