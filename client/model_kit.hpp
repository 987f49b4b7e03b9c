#pragma once
// What every model builder uses: its material slots' colours and parts
// placed by centre and size.

#include "client/mesh_parts.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace tav::client {

// The smallest extent drawn: a plane has no height, and a zero scale would
// leave its normals undefined.
inline constexpr float thinnest = 0.001F;
inline constexpr Color glass{0.12F, 0.16F, 0.22F, 1.0F};
inline constexpr Color skin{0.93F, 0.76F, 0.62F, 1.0F};

/// Slot `i`'s colour, or `fallback` when the mesh has fewer materials.
[[nodiscard]] inline Color slot(const MeshRenderer& r, std::size_t i, Color fallback) {
  if (i >= r.materials.size()) {
    return fallback;
  }
  const MaterialRef& m = r.materials[i];
  return m ? m->color : fallback;
}

/// Slot `i`'s colour, or the last slot's when the mesh has fewer.
[[nodiscard]] inline Color slot(const MeshRenderer& r, std::size_t i) {
  if (r.materials.empty()) {
    return white;
  }
  return slot(r, std::min(i, r.materials.size() - 1), white);
}

[[nodiscard]] inline Color shade(Color c, float by) { return {c.r * by, c.g * by, c.b * by, c.a}; }

[[nodiscard]] inline glm::mat4 placed(Vec3 centre, Vec3 size) {
  return glm::scale(glm::translate(glm::mat4{1.0F}, centre), glm::max(size, Vec3{thinnest}));
}

/// A box between two corners.
[[nodiscard]] inline glm::mat4 spanning(Vec3 from, Vec3 to) {
  return placed(0.5F * (from + to), glm::abs(to - from));
}

inline void add(std::vector<MeshPart>& out, UnitMesh mesh, Vec3 centre, Vec3 size, Color color,
                float glow = 0.0F) {
  out.push_back({mesh, placed(centre, size), color, glow});
}

inline void add_box(std::vector<MeshPart>& out, Vec3 from, Vec3 to, Color color, float glow = 0.0F) {
  out.push_back({UnitMesh::box, spanning(from, to), color, glow});
}

/// A cylinder of `diameter` and `length` whose axis runs along x (a wheel) or z (a lamp's lens).
inline void add_disc(std::vector<MeshPart>& out, Vec3 centre, float diameter, float length, bool along_x,
                     Color color, float glow = 0.0F) {
  glm::mat4 m = glm::translate(glm::mat4{1.0F}, centre);
  m = along_x ? glm::rotate(m, glm::half_pi<float>(), Vec3{0.0F, 0.0F, 1.0F})
              : glm::rotate(m, glm::half_pi<float>(), Vec3{1.0F, 0.0F, 0.0F});
  out.push_back({UnitMesh::cylinder,
                 glm::scale(m, glm::max(Vec3{diameter, length, diameter}, Vec3{thinnest})), color, glow});
}

} // namespace tav::client
