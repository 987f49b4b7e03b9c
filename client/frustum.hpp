#pragma once
// The six planes of a view, to skip what lies wholly outside it.

#include "client/part_batch.hpp"

#include <glm/mat4x4.hpp>

#include <array>

namespace tav::client {

class Frustum {
public:
  /// The view of an OpenGL clip-space `view_projection` (depth -w..w).
  explicit Frustum(const glm::mat4& view_projection);

  /// False only when the box lies wholly on the outer side of a plane.
  [[nodiscard]] bool may_see(const Bounds& box) const;

private:
  std::array<glm::vec4, 6> planes_{}; ///< inside where dot(plane, (p, 1)) >= 0
};

} // namespace tav::client
