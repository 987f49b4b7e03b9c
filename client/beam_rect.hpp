#pragma once
// The part of the screen a headlight can light: the rectangle round the
// picture of its cone, cut where nothing is drawn (beneath the lowest thing
// in the scene, behind the eye). A draw is given a beam only when what it
// holds can show inside that rectangle, so the software renderer does not
// run the beam's arithmetic over batches it adds nothing to; outside the
// rectangle the beam adds exactly nothing, so the picture stays the same.

#include "client/mesh_parts.hpp"
#include "client/part_batch.hpp"

#include <glm/mat4x4.hpp>

namespace tav::client {

/// Pixels [x0, x1) by [y0, y1), counted from the bottom left as glScissor takes them.
struct ScreenRect {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;

  [[nodiscard]] bool empty() const { return x1 <= x0 || y1 <= y0; }
  /// What lies in both.
  [[nodiscard]] ScreenRect met(const ScreenRect& other) const;
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

/// Where a light can reach: the box round its range and its cone and, for a cone narrower than a half
/// sphere, the side of the plane through its apex that it faces.
struct LightReach {
  Bounds box;
  glm::vec4 ahead{0.0F, 0.0F, 0.0F, 1.0F}; ///< reached only where dot(ahead, (p, 1)) >= 0
  /// False when the light can reach nothing within `other`.
  [[nodiscard]] bool meets(const Bounds& other) const;
};

/// Where `light` can reach.
[[nodiscard]] LightReach reach_of(const SceneLight& light);

/// A `width` by `height` screen seen through `view_projection` (OpenGL clip space, depth -w..w).
struct ScreenView {
  glm::mat4 view_projection{1.0F};
  int width = 0;
  int height = 0;
};

/// Where on `view` `light` can light a face no lower than `lowest`: the pixels round the picture of what
/// lies within its range and its cone, a pixel's margin round it; empty when all of that lies behind the
/// eye or below `lowest`.
[[nodiscard]] ScreenRect lit_rect(const SceneLight& light, float lowest, const ScreenView& view);
/// Where on `view` anything within `box` can show, a pixel's margin round it.
[[nodiscard]] ScreenRect box_rect(const Bounds& box, const ScreenView& view);

} // namespace tav::client
