/*
 * Copies size and model from a catalogue look into a mesh and builds three materials for it,
 * replacing those the mesh held before.
 */
#include "content/vehicle_model.hpp"

namespace tav::content {

void give_vehicle_look(MeshRenderer& mesh, const game::VehicleLook& look, const std::string& owner) {
  mesh.primitive = Primitive::box;
  mesh.size = look.size;
  mesh.model = look.model;
  mesh.materials = {make_material("body_" + owner, look.color), make_material("livery_" + owner, look.livery),
                    make_material("roof_" + owner, look.roof)};
}

} // namespace tav::content
