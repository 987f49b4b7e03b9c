#pragma once
// Vector types shared by every layer. Units: metres, degrees for Euler angles.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace tav {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

/// Linear RGBA, each channel 0 to 1.
struct Color {
  float r = 1.0F;
  float g = 1.0F;
  float b = 1.0F;
  float a = 1.0F;
  friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color white{1.0F, 1.0F, 1.0F, 1.0F};

} // namespace tav
