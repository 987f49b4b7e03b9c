#include "client/frustum.hpp"

#include <glm/matrix.hpp>

namespace tav::client {

Frustum::Frustum(const glm::mat4& view_projection) {
  // Each plane is the last row plus or minus one of the others: -w <= x, y, z <= w.
  const glm::mat4 rows = glm::transpose(view_projection);
  for (int axis = 0; axis < 3; ++axis) {
    planes_[static_cast<std::size_t>(2 * axis)] = rows[3] + rows[axis];
    planes_[static_cast<std::size_t>(2 * axis + 1)] = rows[3] - rows[axis];
  }
}

bool Frustum::may_see(const Bounds& box) const {
  if (box.empty) {
    return false;
  }
  for (const glm::vec4& plane : planes_) {
    // The box's corner furthest along the plane's normal.
    const glm::vec3 far{plane.x >= 0.0F ? box.max.x : box.min.x, plane.y >= 0.0F ? box.max.y : box.min.y,
                        plane.z >= 0.0F ? box.max.z : box.min.z};
    if (glm::dot(glm::vec3(plane), far) + plane.w < 0.0F) {
      return false;
    }
  }
  return true;
}

} // namespace tav::client
