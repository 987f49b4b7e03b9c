#include "client/part_batch.hpp"

#include <glm/gtc/matrix_inverse.hpp>

namespace tav::client {

void Bounds::add(Vec3 p) {
  min = empty ? p : glm::min(min, p);
  max = empty ? p : glm::max(max, p);
  empty = false;
}

void Bounds::add(const Bounds& other) {
  if (!other.empty) {
    add(other.min);
    add(other.max);
  }
}

void PartBatch::clear() {
  vertices_.clear();
  indices_.clear();
  bounds_ = {};
}

void PartBatch::add(const UnitMeshes& meshes, const MeshPart& part) {
  const MeshData& mesh = meshes[part.mesh];
  const glm::mat3 to_normal = glm::inverseTranspose(glm::mat3(part.local));
  const Vec3 color{part.color.r, part.color.g, part.color.b};
  const auto first = static_cast<std::uint32_t>(vertices_.size());
  for (const MeshVertex& v : mesh.vertices) {
    const Vec3 p{part.local * glm::vec4(v.position, 1.0F)};
    const Vec3 n = to_normal * v.normal;
    const float length = glm::length(n);
    vertices_.push_back({p, length > 0.0F ? n / length : v.normal, color});
    bounds_.add(p);
  }
  // A mirroring matrix turns every triangle's winding round; put it back,
  // or the face culling would drop the faces in sight.
  const bool mirrored = glm::determinant(glm::mat3(part.local)) < 0.0F;
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const std::uint32_t a = mesh.indices[t];
    const std::uint32_t b = mesh.indices[t + 1];
    const std::uint32_t c = mesh.indices[t + 2];
    indices_.insert(indices_.end(), {first + a, first + (mirrored ? c : b), first + (mirrored ? b : c)});
  }
}

} // namespace tav::client
