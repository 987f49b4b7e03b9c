#pragma once
// How a mesh description becomes unit meshes to draw. Most objects are their
// primitive at their size in their first material's colour. Three kinds the
// level's scenery and vehicles name get a shape of their own, from the same
// material slots the game swaps (winter looks included):
//   - a road (game::road) with slots kerb, sidewalk, line, asphalt, shoulder:
//     a strip along its longer side with kerbs, sidewalks, shoulders and the
//     dashed centre line and edge lines;
//   - a tree (game::tree) with slots bark, leaves[, blossom]: a trunk and a crown;
//   - a vehicle (an object with a VehicleController): chassis, cabin,
//     windscreen and three wheels in its body colour.
// A capsule is a cylinder between two half-sunk spheres.

#include "client/mesh_library.hpp"
#include "platform/object.hpp"
#include "platform/render.hpp"

#include <glm/mat4x4.hpp>

#include <vector>

namespace tav::client {

struct MeshPart {
  UnitMesh mesh = UnitMesh::box;
  glm::mat4 local{1.0F}; ///< in the object's own space, metres
  Color color = white;
};

/// Appends the parts of `renderer` on `object` to `out`.
void mesh_parts(const Object& object, const MeshRenderer& renderer, std::vector<MeshPart>& out);

} // namespace tav::client
