#include "client/beam_rect.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <span>

namespace tav::client {

namespace {
// Each ring round the cone's axis as a polygon of this many corners, drawn round its circle.
constexpr int ring_corners = 8;
constexpr std::size_t most_corners = 1 + 2 * ring_corners;
/// The corners of a solid and those of it cut by a plane: the corners on the
/// kept side and where the segment between any two corners crosses the plane.
constexpr std::size_t most_cut_corners = most_corners + most_corners * (most_corners - 1) / 2;

/// Corners of a solid holding what `light` reaches (points within its range and its cone): for a cone
/// narrower than a half sphere its apex, the ring where the cone's side meets the range's sphere and the
/// same ring moved on to the range's end; for a wider one the box round the whole sphere.
std::size_t reach_corners(const SceneLight& light, std::span<glm::vec4> at) {
  const float c = std::clamp(light.cone, -1.0F, 1.0F);
  const float r = light.range;
  std::size_t n = 0;
  if (c <= 0.0F) {
    for (const float x : {-r, r}) {
      for (const float y : {-r, r}) {
        for (const float z : {-r, r}) {
          at[n++] = glm::vec4(light.at + Vec3{x, y, z}, 1.0F);
        }
      }
    }
    return n;
  }
  const Vec3 d = light.direction;
  // Two directions across the axis.
  const Vec3 helper = std::abs(d.y) < 0.9F ? Vec3{0.0F, 1.0F, 0.0F} : Vec3{1.0F, 0.0F, 0.0F};
  const Vec3 u = glm::normalize(glm::cross(d, helper));
  const Vec3 v = glm::cross(d, u);
  // The polygon's sides touch the circle, so the circle lies inside it.
  const float radius = r * std::sqrt(1.0F - c * c) / std::cos(std::numbers::pi_v<float> / ring_corners);
  at[n++] = glm::vec4(light.at, 1.0F);
  for (int k = 0; k < ring_corners; ++k) {
    const float a = 2.0F * std::numbers::pi_v<float> * static_cast<float>(k) / ring_corners;
    const Vec3 across = radius * (std::cos(a) * u + std::sin(a) * v);
    at[n++] = glm::vec4(light.at + d * (r * c) + across, 1.0F);
    at[n++] = glm::vec4(light.at + d * r + across, 1.0F);
  }
  return n;
}

/// Calls `keep` with the corners of the solid with corners `at` cut by `plane` (kept where
/// dot(plane, p) >= 0).
template <typename Keep> void cut(std::span<const glm::vec4> at, const glm::vec4& plane, Keep&& keep) {
  for (std::size_t i = 0; i < at.size(); ++i) {
    const float side = glm::dot(plane, at[i]);
    if (side >= 0.0F) {
      keep(at[i]);
    }
    for (std::size_t j = i + 1; j < at.size(); ++j) {
      const float other = glm::dot(plane, at[j]);
      if ((side >= 0.0F) != (other >= 0.0F)) {
        keep(at[i] + (at[j] - at[i]) * (side / (side - other)));
      }
    }
  }
}

/// The rectangle round the picture of the solid with world-space corners `at`, cut by the near plane;
/// the corners are left in clip space.
ScreenRect picture(std::span<glm::vec4> at, const ScreenView& view) {
  for (glm::vec4& p : at) {
    p = view.view_projection * p;
  }
  const std::span<const glm::vec4> clip = at;
  constexpr float far = std::numeric_limits<float>::max();
  float lo_x = far;
  float lo_y = far;
  float hi_x = -far;
  float hi_y = -far;
  bool any = false;
  // In front of the near plane: depth + w > 0, where w is more than nothing.
  cut(clip, {0.0F, 0.0F, 1.0F, 1.0F}, [&](const glm::vec4& p) {
    if (p.w <= 0.0F) {
      return;
    }
    any = true;
    lo_x = std::min(lo_x, p.x / p.w);
    lo_y = std::min(lo_y, p.y / p.w);
    hi_x = std::max(hi_x, p.x / p.w);
    hi_y = std::max(hi_y, p.y / p.w);
  });
  // Wholly beside the screen, it shows on no pixel.
  if (!any || hi_x < -1.0F || lo_x > 1.0F || hi_y < -1.0F || lo_y > 1.0F) {
    return {};
  }
  const auto pixel = [](float ndc, int size, bool up) {
    const float p = (ndc * 0.5F + 0.5F) * static_cast<float>(size);
    // A pixel's margin: a pixel shows what lies under its centre.
    const float edge = up ? std::ceil(p) + 1.0F : std::floor(p) - 1.0F;
    return static_cast<int>(std::clamp(edge, 0.0F, static_cast<float>(size)));
  };
  return {pixel(lo_x, view.width, false), pixel(lo_y, view.height, false), pixel(hi_x, view.width, true),
          pixel(hi_y, view.height, true)};
}
} // namespace

LightReach reach_of(const SceneLight& light) {
  // Inside the cylinder from its apex along its direction as wide as the
  // cone's rim (or its whole range, for a cone wider than a half sphere).
  const float c = std::clamp(light.cone, -1.0F, 1.0F);
  const bool narrow = c > 0.0F;
  const float radius = narrow ? light.range * std::sqrt(1.0F - c * c) : light.range;
  const Vec3 tip = narrow ? light.at + light.direction * light.range : light.at;
  const Vec3 d = light.direction;
  const Vec3 side = narrow ? radius * glm::sqrt(glm::max(Vec3{1.0F} - d * d, Vec3{0.0F})) : Vec3{radius};
  LightReach reach;
  reach.box.add(glm::min(light.at, tip) - side);
  reach.box.add(glm::max(light.at, tip) + side);
  if (narrow) {
    reach.ahead = glm::vec4(d, -glm::dot(d, light.at));
  }
  return reach;
}

bool LightReach::meets(const Bounds& other) const {
  if (!box.meets(other)) {
    return false;
  }
  // The corner of `other` furthest along the plane's normal.
  const Vec3 n{ahead};
  const Vec3 corner = glm::mix(other.min, other.max, glm::vec3(glm::greaterThanEqual(n, Vec3{0.0F})));
  return glm::dot(n, corner) + ahead.w >= 0.0F;
}

ScreenRect ScreenRect::met(const ScreenRect& other) const {
  const ScreenRect both{std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1),
                        std::min(y1, other.y1)};
  return both.empty() ? ScreenRect{} : both;
}

ScreenRect lit_rect(const SceneLight& light, float lowest, const ScreenView& view) {
  std::array<glm::vec4, most_corners> corners{};
  const std::size_t n = reach_corners(light, corners);
  std::array<glm::vec4, most_cut_corners> above{};
  std::size_t kept = 0;
  cut(std::span(corners).first(n), {0.0F, 1.0F, 0.0F, -lowest},
      [&](const glm::vec4& p) { above[kept++] = p; });
  return picture(std::span(above).first(kept), view);
}

ScreenRect box_rect(const Bounds& box, const ScreenView& view) {
  if (box.empty) {
    return {};
  }
  std::array<glm::vec4, 8> corners{};
  std::size_t n = 0;
  for (const float x : {box.min.x, box.max.x}) {
    for (const float y : {box.min.y, box.max.y}) {
      for (const float z : {box.min.z, box.max.z}) {
        corners[n++] = {x, y, z, 1.0F};
      }
    }
  }
  return picture(corners, view);
}

} // namespace tav::client
