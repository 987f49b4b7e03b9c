#pragma once
// How a mesh description becomes unit meshes to draw. Most objects are their
// primitive at their size in their first material's colour. Three kinds the
// level's scenery and vehicles name get a shape of their own, from the same
// material slots the game swaps (winter looks included):
//   - a road (game::road) with slots kerb, sidewalk, line, asphalt, shoulder:
//     a strip along its longer side with kerbs, sidewalks, shoulders and the
//     dashed centre line and edge lines;
//   - a tree (game::tree) with slots bark, leaves[, blossom]: a trunk and a crown;
//   - a vehicle (an object with a VehicleController, or a model the
//     showroom's turntable shows): chassis, cabin, windscreen and three
//     wheels in its body colour.
// A capsule is a person (the town's walkers, the seated passengers, the
// driver): a cylinder between two half-sunk spheres with a head on top,
// swinging slightly while its "walk" clip plays and leaning into the turn its
// animator's "turn" says.

#include "client/unit_meshes.hpp"
#include "platform/object.hpp"
#include "platform/render.hpp"

#include <glm/mat4x4.hpp>

#include <vector>

namespace tav::client {

struct MeshPart {
  UnitMesh mesh = UnitMesh::box;
  glm::mat4 local{1.0F}; ///< in the object's own space, metres
  Color color = white;

  friend bool operator==(const MeshPart&, const MeshPart&) = default;
};

/// Appends the parts of `renderer` on `object` to `out`; `as_vehicle` draws it as a vehicle whatever it
/// carries.
void mesh_parts(const Object& object, const MeshRenderer& renderer, std::vector<MeshPart>& out,
                bool as_vehicle = false);

} // namespace tav::client
