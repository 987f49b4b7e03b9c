#include "client/part_batch.hpp"

#include <glm/gtc/matrix_inverse.hpp>

#include <cmath>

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

bool Bounds::meets(const Bounds& other) const {
  return !empty && !other.empty && glm::all(glm::lessThanEqual(min, other.max)) &&
         glm::all(glm::lessThanEqual(other.min, max));
}

Bounds bounds_of(const MeshPart& part) {
  const glm::mat4& m = part.local;
  const Vec3 half = 0.5F * (glm::abs(Vec3{m[0]}) + glm::abs(Vec3{m[1]}) + glm::abs(Vec3{m[2]}));
  const Vec3 centre{m[3]};
  return {centre - half, centre + half, false};
}

void PartBatch::clear() {
  vertices_.clear();
  indices_.clear();
  bounds_ = {};
}

namespace {
constexpr float window_spacing = 2.6F; // metres across, one window to the next
constexpr float floor_height = 3.2F;

/// A windowed box's grid at one of its corners: whole windows across each upright face, whole floors up it.
Vec3 on_window_grid(const glm::mat4& local, const MeshVertex& v) {
  if (std::abs(v.normal.y) > 0.5F) {
    return Vec3{0.0F};
  }
  const Vec3 size{glm::length(Vec3{local[0]}), glm::length(Vec3{local[1]}), glm::length(Vec3{local[2]})};
  const bool faces_z = std::abs(v.normal.z) > 0.5F;
  const float across = faces_z ? size.x : size.z;
  const float windows = std::max(std::round(across / window_spacing), 1.0F);
  const float floors = std::max(std::round(size.y / floor_height), 1.0F);
  const Vec3 centre{local[3]};
  // The seed tells one building's lit windows from another's.
  const float seed = glm::fract(std::sin(centre.x * 12.9898F + centre.z * 78.233F) * 43758.547F);
  return {((faces_z ? v.position.x : v.position.z) + 0.5F) * windows, (v.position.y + 0.5F) * floors,
          1.0F + seed};
}
} // namespace

void PartBatch::add(const UnitMeshes& meshes, const MeshPart& part, const PartCut& cut) {
  const MeshData& mesh = meshes[part.mesh];
  const glm::mat3 to_normal = glm::inverseTranspose(glm::mat3(part.local));
  const Vec3 color{part.color.r, part.color.g, part.color.b};
  const bool windows = part.surface == Surface::windows && part.mesh == UnitMesh::box;
  const auto first = static_cast<std::uint32_t>(vertices_.size());
  const bool flat = part.mesh == UnitMesh::box || part.mesh == UnitMesh::plane;
  for (const MeshVertex& v : mesh.vertices) {
    // A box's and a plane's corners lie at half a unit either way.
    const Vec3 at = flat ? Vec3{v.position.x < 0.0F ? cut.x0 : cut.x1, v.position.y,
                                v.position.z < 0.0F ? cut.z0 : cut.z1}
                         : v.position;
    const Vec3 p{part.local * glm::vec4(at, 1.0F)};
    const Vec3 n = to_normal * v.normal;
    const float length = glm::length(n);
    vertices_.push_back({p, length > 0.0F ? n / length : v.normal, color, part.glow,
                         windows ? on_window_grid(part.local, v) : Vec3{0.0F}});
    bounds_.add(p);
  }
  // A mirroring matrix turns every triangle's winding round; put it back,
  // or the face culling would drop the faces in sight.
  const bool mirrored = glm::determinant(glm::mat3(part.local)) < 0.0F;
  // The faces of a cut piece that lie on a cut are inside the whole part: no one sees them.
  const auto on_cut = [&](const Vec3& n) {
    return flat && ((n.x > 0.5F && cut.x1 < 0.5F) || (n.x < -0.5F && cut.x0 > -0.5F) ||
                    (n.z > 0.5F && cut.z1 < 0.5F) || (n.z < -0.5F && cut.z0 > -0.5F));
  };
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const std::uint32_t a = mesh.indices[t];
    const std::uint32_t b = mesh.indices[t + 1];
    const std::uint32_t c = mesh.indices[t + 2];
    if (on_cut(mesh.vertices[a].normal)) {
      continue;
    }
    indices_.insert(indices_.end(), {first + a, first + (mirrored ? c : b), first + (mirrored ? b : c)});
  }
}

void PartBatch::append(const PartBatch& other) {
  const auto first = static_cast<std::uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), other.vertices_.begin(), other.vertices_.end());
  for (const std::uint32_t i : other.indices_) {
    indices_.push_back(first + i);
  }
  bounds_.add(other.bounds_);
}

} // namespace tav::client
