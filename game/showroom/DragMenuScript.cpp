#include "game/showroom/DragMenuScript.hpp"

#include "game/showroom/MouseDrag.hpp"
#include "platform/object.hpp"
#include "platform/physics.hpp"
#include "platform/process.hpp"

#include <algorithm>

namespace tav::game {

float DragMenuScript::ClampAngle(float angle, float min, float max) {
  if (angle < -360.0F) {
    angle += 360.0F;
  }
  if (angle > 360.0F) {
    angle -= 360.0F;
  }
  return std::clamp(angle, min, max);
}

void DragMenuScript::place() {
  rotation = Vec3{y, x, 0.0F};
  const Quat turn(glm::radians(rotation));
  Object& camera = object();
  camera.set_world_rotation(turn);
  if (const Object* orbited = target.get()) {
    position = turn * Vec3{0.0F, 0.0F, -distance} + orbited->world_position();
    camera.set_world_position(position);
  }
}

// The pitch is taken as it is here; the first drag or turn clamps it.
void DragMenuScript::on_first_frame() {
  const Vec3 pose = object().transform().euler_degrees();
  x = pose.y;
  y = pose.x;
  // A body on the camera must not turn it away from the orbit it is placed on.
  if (auto* body = object().get<RigidBody>()) {
    body->freeze_rotation = true;
  }
  place();
}

// A touch device is one with a finger down; the mouse drives the rest.
void DragMenuScript::on_frame() {
  Process& p = process();
  if (p.input().touch_count() > 1) {
    p.globals().get<MouseDrag_record>().isDrag = false;
  }
}

void DragMenuScript::on_after_frame() {
  if (!target) {
    return;
  }
  Process& p = process();
  const Input& input = p.input();
  if (p.globals().get<MouseDrag_record>().isDrag) {
    if (!input.touches.empty()) {
      const Vec2 moved = input.touches.front().delta;
      x += moved.x * xSpeed * touch_factor;
      y -= moved.y * ySpeed * touch_factor;
    } else {
      x += input.axis("Mouse X") * xSpeed * mouse_factor;
      y -= input.axis("Mouse Y") * ySpeed * mouse_factor;
    }
  } else {
    x += rotationSpeed * static_cast<float>(p.clock().delta_time()) * xSpeed * mouse_factor;
  }
  y = ClampAngle(y, yMinLimit, yMaxLimit);
  place();
}

} // namespace tav::game
