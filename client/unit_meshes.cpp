/*
 * Generates the unit shapes once, in a fine and a coarse set, as indexed triangles. Box, plane and
 * the cylinder's sides are made of quads, the cylinder's ends are fans, and the sphere is a grid
 * of rings. The helpers number new vertices from the mesh's current size, so pieces can be
 * appended one after another. Vertices are shared only where the normal is the same.
 */
#include "client/unit_meshes.hpp"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <cstdint>
#include <vector>

namespace tav::client {

namespace {
/// A quad of four vertices in order round its edge, facing `normal`.
void quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
  const auto first = static_cast<std::uint32_t>(m.vertices.size());
  for (const Vec3& p : {a, b, c, d}) {
    m.vertices.push_back({p, normal});
  }
  // The winding follows the order of the corners, not `normal`, so callers must pass them
  // counter-clockwise as seen from outside. A box's second face starts at vertex 4 and gives 4, 5,
  // 6 and 4, 6, 7.
  m.indices.insert(m.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

MeshData box() {
  MeshData m;
  const float h = 0.5F;
  quad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
  quad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
  quad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
  quad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
  quad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
  quad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
  return m;
}

MeshData plane() {
  MeshData m;
  const float h = 0.5F;
  quad(m, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h}, {0, 1, 0});
  return m;
}

MeshData sphere(int rings, int segments) {
  MeshData m;
  for (int r = 0; r <= rings; ++r) {
    const float theta = glm::pi<float>() * static_cast<float>(r) / rings;
    // The last column repeats the first one's place, so the index arithmetic below needs no wrap.
    for (int s = 0; s <= segments; ++s) {
      const float phi = glm::two_pi<float>() * static_cast<float>(s) / segments;
      const Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
      m.vertices.push_back({n * 0.5F, n});
    }
  }
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const auto a = static_cast<std::uint32_t>(r * (segments + 1) + s);
      // `b` lies straight below `a` in the next ring: with 18 segments, a = 19 gives b = 38.
      const auto b = a + segments + 1;
      // At the poles one of the two triangles has no area.
      if (r > 0) {
        m.indices.insert(m.indices.end(), {a, a + 1, b});
      }
      if (r < rings - 1) {
        m.indices.insert(m.indices.end(), {a + 1, b + 1, b});
      }
    }
  }
  return m;
}

Vec3 on_rim(int s, int segments) {
  const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
  return {std::cos(a) * 0.5F, 0.0F, std::sin(a) * 0.5F};
}

/// A disc of the cylinder's end at `up` (half the height, signed), as a fan round its centre.
void cap(MeshData& m, int segments, float up) {
  const Vec3 normal{0.0F, up > 0.0F ? 1.0F : -1.0F, 0.0F};
  const auto centre = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({{0.0F, up, 0.0F}, normal});
  for (int s = 0; s < segments; ++s) {
    m.vertices.push_back({on_rim(s, segments) + Vec3{0.0F, up, 0.0F}, normal});
  }
  for (int s = 0; s < segments; ++s) {
    const auto a = centre + 1 + static_cast<std::uint32_t>(s);
    // The last rim vertex joins back to the first: with 18 segments, s = 17 pairs centre + 18 with
    // centre + 1.
    const auto b = centre + 1 + static_cast<std::uint32_t>((s + 1) % segments);
    // Counter-clockwise seen from outside, as every face is.
    if (up > 0.0F) {
      // The rim runs from +x towards +z, which is clockwise seen from above, so the upper end
      // takes `b` before `a`.
      m.indices.insert(m.indices.end(), {centre, b, a});
    } else {
      m.indices.insert(m.indices.end(), {centre, a, b});
    }
  }
}

// Needs at least three segments: with two, p0 + p1 is about zero and gives no usable normal.
MeshData cylinder(int segments) {
  MeshData m;
  const Vec3 up{0, 0.5F, 0};
  for (int s = 0; s < segments; ++s) {
    const Vec3 p0 = on_rim(s, segments);
    const Vec3 p1 = on_rim(s + 1, segments);
    // One normal per side face: the cylinder is drawn faceted.
    quad(m, p0 - up, p0 + up, p1 + up, p1 - up, glm::normalize(p0 + p1));
  }
  cap(m, segments, 0.5F);
  cap(m, segments, -0.5F);
  return m;
}
} // namespace

// Both lists must follow the order of `UnitMesh`, whose value is the index. The empty coarse
// entries are the box's and the plane's, which `has_coarse` keeps from being handed out.
UnitMeshes::UnitMeshes()
    : meshes_{box(), sphere(12, 18), cylinder(18), plane()}, coarse_{MeshData{}, sphere(6, 10), cylinder(8),
                                                                     MeshData{}} {}

} // namespace tav::client
