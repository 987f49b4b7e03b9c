#include "client/view_camera.hpp"

#include "client/view_clearance.hpp"
#include "platform/object.hpp"
#include "platform/render.hpp"
#include "platform/vehicle.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace tav::client {

namespace {
constexpr float near_plane = 0.3F;
constexpr float far_plane = 900.0F;
// The world is y up with +z forward, as the game's transforms are, which is
// a left-handed frame.
constexpr Vec3 forward{0.0F, 0.0F, 1.0F};
constexpr Vec3 up{0.0F, 1.0F, 0.0F};

// Framing for the screen's shape. On a screen narrower than square a fixed
// vertical field would leave a sliver of street beside a taxi that fills the
// width: there the view keeps at least `narrowest_across` of the camera's
// field across, and a follow camera looks from higher and further back, and
// further ahead, so the road ahead runs up the tall screen with the taxi low
// on it. Both grow from a square screen to a phone held upright (about 9:19.5).
// Only the follow camera: the showroom and the menu frame their own.
constexpr float upright_aspect = 9.0F / 19.5F;
constexpr float narrowest_across = 0.75F;
constexpr float widest_field = 100.0F;
constexpr Vec3 upright_eye_offset{0.0F, 3.0F, -2.5F}; ///< metres, in the rig's frame
constexpr float ahead = 6.0F;                         ///< metres: where the rig looks past its target
constexpr float upright_ahead = 14.0F;

/// How upright the screen is: 0 square or wider, 1 a phone held upright or narrower.
float uprightness(float aspect) { return std::clamp((1.0F - aspect) / (1.0F - upright_aspect), 0.0F, 1.0F); }

/// The vertical field for `fov` on a screen of `aspect`: the field across kept
/// at `narrowest_across` of it at least.
float framed_field(float fov, float aspect) {
  aspect = std::max(aspect, 0.01F);
  const float across = narrowest_across * fov;
  const float keeping_across = glm::degrees(2.0F * std::atan(std::tan(glm::radians(across) / 2.0F) / aspect));
  return std::clamp(std::max(fov, keeping_across), fov, std::max(fov, widest_field));
}
} // namespace

glm::mat4 world_matrix(const Object& object) {
  const Transform& t = object.transform();
  glm::mat4 local = glm::translate(glm::mat4{1.0F}, t.position) * glm::mat4_cast(t.rotation);
  local = glm::scale(local, t.scale);
  // The parent's matrix goes on the left, so a child's offset is turned and scaled by its
  // ancestors, up to the root.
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
      const float upright = uprightness(aspect);
      fov = framed_field(fov, aspect);
      v.eye += rotation * (upright_eye_offset * upright);
      look =
          followed->world_position() + rotation * Vec3{0.0F, 0.8F, glm::mix(ahead, upright_ahead, upright)};
      if (clear != nullptr) {
        Vec3 heading = rotation * forward;
        heading.y = 0.0F;
        const float length = glm::length(heading);
        heading = length > 1e-4F ? heading / length : forward;
        const ViewClearance by = clear->update(world, v.eye, *followed, heading, dt);
        v.eye += up * by.rise + heading * by.closer;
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
