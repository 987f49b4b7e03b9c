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

private:
  std::array<MeshData, 4> meshes_;
};

} // namespace tav::client
