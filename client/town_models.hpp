#pragma once
// The town's still models, each within its mesh's box:
//   - a road: its asphalt the whole length; the markings, pavements and
//     crossings are objects of their own, so nothing of one road is drawn
//     across another where they cross;
//   - a pavement: its slab with a kerb stone along each long side;
//   - a tree: a trunk and a crown;
//   - a building: its block with rows of windows, one a floor, and a
//     parapet round the roof;
//   - a stop: a shelter open towards -x (the road) with a bench, and the
//     stop's sign on a pole beside it;
//   - a street lamp: a pole whose arm reaches along +z, lighting the road
//     under it after dark.

#include "client/mesh_parts.hpp"

namespace tav::client {

void road_model(const MeshRenderer& renderer, ModelOutput out);
void pavement_model(const MeshRenderer& renderer, ModelOutput out);
void tree_model(const MeshRenderer& renderer, ModelOutput out);
void building_model(const MeshRenderer& renderer, ModelOutput out);
void stop_model(const MeshRenderer& renderer, ModelOutput out);
void street_lamp_model(const MeshRenderer& renderer, ModelOutput out);

} // namespace tav::client
