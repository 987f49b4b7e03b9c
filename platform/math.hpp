#pragma once
// Vector types shared by every layer. Units: metres, degrees for Euler angles.

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cmath>
#include <cstring>
#include <numbers>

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

/// km/h in one m/s.
inline constexpr float kmh_per_ms = 3.6F;

inline constexpr float pi = std::numbers::pi_v<float>;

/// The heading of `direction` about the up axis, radians: 0 facing +z,
/// positive turning towards +x (to the right, seen from above).
[[nodiscard]] inline float heading_of(Vec3 direction) { return std::atan2(direction.x, direction.z); }
/// The rotation about the up axis that faces `heading` radians.
[[nodiscard]] inline Quat heading_rotation(float heading) {
  return glm::angleAxis(heading, Vec3(0.0F, 1.0F, 0.0F));
}

/// Equal to the bit, for values kept with what they were worked out from:
/// == takes -0 for 0, whose angle and rotation differ in their sign.
template <class T> [[nodiscard]] bool same_bits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

/// A value worked out from an input and kept with it: asked again with the
/// same input to the bit, it is handed back instead of worked out again.
template <class In, class Out> class Kept {
public:
  template <class Work> const Out& of(const In& input, Work work) {
    if (!known_ || !same_bits(input, from_)) {
      from_ = input;
      value_ = work(input);
      known_ = true;
    }
    return value_;
  }
  [[nodiscard]] const Out& value() const { return value_; }
  /// For when something the work reads besides the input has changed.
  void forget() { known_ = false; }

private:
  In from_{};
  Out value_{};
  bool known_ = false;
};

/// The vector on the ground plane: y dropped.
[[nodiscard]] inline Vec3 flat(Vec3 v) { return {v.x, 0.0F, v.z}; }

/// The direction of `v` on the ground plane; +z when it has none.
[[nodiscard]] inline Vec3 flat_unit(Vec3 v) {
  const Vec3 f = flat(v);
  const float length = glm::length(f);
  return length > 1e-6F ? f / length : Vec3(0.0F, 0.0F, 1.0F);
}

} // namespace tav
