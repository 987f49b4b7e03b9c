#pragma once
// The unit shapes every object is drawn from, as plain vertices and indices:
// a box of side 1, a sphere and a cylinder of diameter and height 1 (the
// cylinder's axis along y), and a plane of side 1 facing up, all centred on
// the origin. Capsules are a cylinder with two spheres (mesh_parts.hpp).
// Every triangle winds counter-clockwise round its outward normal, so the
// renderer can skip the faces turned away from the eye.

#include "platform/math.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace tav::client {

enum class UnitMesh : std::uint8_t { box, sphere, cylinder, plane };

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices; ///< triangles
};

class UnitMeshes {
public:
  UnitMeshes();

  [[nodiscard]] const MeshData& operator[](UnitMesh mesh) const {
    return meshes_[static_cast<std::size_t>(mesh)];
  }
  /// The same shape in fewer triangles (the sphere and the cylinder; the others are as they are), for what
  /// is small on the screen or only casts a shadow.
  [[nodiscard]] const MeshData& coarse(UnitMesh mesh) const {
    return has_coarse(mesh) ? coarse_[static_cast<std::size_t>(mesh)] : (*this)[mesh];
  }
  [[nodiscard]] static constexpr bool has_coarse(UnitMesh mesh) {
    return mesh == UnitMesh::sphere || mesh == UnitMesh::cylinder;
  }

private:
  std::array<MeshData, 4> meshes_;
  std::array<MeshData, 4> coarse_; ///< of the meshes that have one
};

} // namespace tav::client
