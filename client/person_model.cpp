#include "client/person_model.hpp"

#include "client/model_kit.hpp"
#include "platform/animation.hpp"

#include <cmath>

namespace tav::client {

namespace {
constexpr float step_swing = 0.55F; // radians either way at the hip
constexpr float turn_lean = 0.15F;  // radians a turn of the animator leans the rider

/// The swing of the legs now, -1 to 1; 0 standing still.
float stride(const Object& object, float time) {
  if (const auto* clips = object.get<ClipAnimation>(); clips != nullptr && clips->is_playing("walk")) {
    const AnimationClip* clip = clips->find_clip("walk");
    const float length = clip != nullptr ? std::max(clip->length, 0.05F) : 1.0F;
    return std::sin(glm::two_pi<float>() * clips->time() / length);
  }
  if (const auto* animator = object.get<Animator>();
      animator != nullptr && animator->find("walk", AnimatorParameterKind::boolean) != nullptr &&
      animator->get_bool("walk")) {
    return std::sin(glm::two_pi<float>() * time);
  }
  return 0.0F;
}

float lean(const Object& object) {
  if (const auto* animator = object.get<Animator>();
      animator != nullptr && animator->find("turn", AnimatorParameterKind::integer) != nullptr) {
    return turn_lean * static_cast<float>(animator->get_integer("turn"));
  }
  return 0.0F;
}

/// A limb hanging from `joint` by `length`, turned about x by `swing`.
glm::mat4 limb(const glm::mat4& at, Vec3 joint, float length, float thick, float swing) {
  glm::mat4 m = glm::translate(at, joint);
  m = glm::rotate(m, swing, Vec3{1.0F, 0.0F, 0.0F});
  return m * placed({0.0F, -length / 2.0F, 0.0F}, {thick, length, thick});
}
} // namespace

void person_model(const Object& object, const MeshRenderer& r, float time, ModelOutput out) {
  std::vector<MeshPart>& p = out.parts;
  const Vec3 s = glm::max(r.size, Vec3{0.05F});
  const Color clothes = slot(r, 0);
  const Color trousers = shade(clothes, 0.45F);
  const bool seated = r.model == Model::rider;
  // Standing, the legs take 47% of the height; seated, the figure is as tall as its upper half and thighs.
  const float h = seated ? s.y / 0.62F : s.y;
  const float width = std::min(s.x, 0.6F * h);
  const float leg = 0.47F * h;
  const float torso = 0.33F * h;
  const float head = 0.14F * h;
  const float thick = 0.38F * width;
  const float hip_y = seated ? 0.06F * h : leg;
  glm::mat4 at = glm::translate(glm::mat4{1.0F}, Vec3{0.0F, -s.y / 2.0F, 0.0F});
  at = glm::rotate(at, lean(object), Vec3{0.0F, 0.0F, 1.0F});
  const float swing = step_swing * stride(object, time);

  for (const float side : {-1.0F, 1.0F}) {
    const Vec3 hip{side * 0.24F * width, hip_y, 0.0F};
    if (seated) {
      // Thighs forward, shins down.
      p.push_back({UnitMesh::box, limb(at, hip, 0.5F * leg, thick, -glm::half_pi<float>()), trousers});
      p.push_back({UnitMesh::box,
                   limb(at, hip + Vec3{0.0F, 0.0F, 0.5F * leg}, 0.5F * leg, 0.9F * thick, 0.0F), trousers});
    } else {
      p.push_back({UnitMesh::box, limb(at, hip, leg, thick, side * swing), trousers});
    }
  }
  p.push_back({UnitMesh::box, at * placed({0.0F, hip_y + torso / 2.0F, 0.0F}, {width, torso, 0.55F * width}),
               clothes});
  const float arm = 0.9F * torso;
  for (const float side : {-1.0F, 1.0F}) {
    const Vec3 shoulder{side * (0.5F * width + 0.14F * width), hip_y + torso - 0.05F * h, 0.0F};
    const float arm_swing = seated ? -0.9F : -side * swing;
    p.push_back({UnitMesh::box, limb(at, shoulder, arm, 0.26F * width, arm_swing), clothes});
  }
  p.push_back({UnitMesh::sphere,
               at * placed({0.0F, hip_y + torso + 0.55F * head, 0.0F}, Vec3{head, 1.15F * head, head}),
               skin});
  // Hair over the back and top of the head.
  p.push_back({UnitMesh::sphere,
               at * placed({0.0F, hip_y + torso + 0.68F * head, -0.08F * head},
                           Vec3{1.05F * head, 0.9F * head, 1.0F * head}),
               shade(clothes, 0.3F)});
}

} // namespace tav::client
