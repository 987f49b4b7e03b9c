/*
 * Turns one MeshRenderer into the parts it is drawn from. mesh_parts picks the builder by model:
 * vehicles first, then the models with a case of their own, and whatever is left falls back to
 * primitive. That one scales unit meshes of side or diameter 1, centred on the origin, so a
 * renderer's size serves directly as the scale.
 */
#include "client/mesh_parts.hpp"

#include "client/model_kit.hpp"
#include "client/person_model.hpp"
#include "client/street_marks.hpp"
#include "client/town_models.hpp"
#include "client/vehicle_models.hpp"

namespace tav::client {

namespace {
void primitive(const MeshRenderer& r, std::vector<MeshPart>& out) {
  switch (r.primitive) {
  case Primitive::box:
    add(out, UnitMesh::box, Vec3{0.0F}, r.size, slot(r, 0));
    return;
  case Primitive::sphere:
    add(out, UnitMesh::sphere, Vec3{0.0F}, r.size, slot(r, 0));
    return;
  case Primitive::cylinder:
    add(out, UnitMesh::cylinder, Vec3{0.0F}, r.size, slot(r, 0));
    return;
  case Primitive::capsule: {
    // A cylinder between two half-sunk spheres.
    const Vec3 s = r.size;
    const float diameter = std::min(s.x, s.z);
    // Size 0.5, 2, 0.5 gives a body of 1.5 with spheres centred at -0.75 and 0.75, so the whole is
    // 2 high. If the height is below the diameter, the body is 0, both spheres coincide and the
    // capsule is as high as the diameter.
    const float body = std::max(s.y - diameter, 0.0F);
    add(out, UnitMesh::cylinder, Vec3{0.0F}, {s.x, body, s.z}, slot(r, 0));
    for (const float end : {-1.0F, 1.0F}) {
      add(out, UnitMesh::sphere, {0.0F, end * body / 2.0F, 0.0F}, {s.x, diameter, s.z}, slot(r, 0));
    }
    return;
  }
  case Primitive::plane:
    add(out, UnitMesh::plane, Vec3{0.0F}, r.size, slot(r, 0));
    return;
  case Primitive::count:
    return;
  }
}
} // namespace

void mesh_parts(const Object& object, const MeshRenderer& renderer, float time, ModelOutput out) {
  // This test comes before the switch, where a model without a case would be drawn as a bare
  // primitive.
  if (is_vehicle_model(renderer.model)) {
    vehicle_model(renderer, out);
    return;
  }
  switch (renderer.model) {
  case Model::road:
    road_model(renderer, out);
    return;
  case Model::pavement:
    pavement_model(renderer, out);
    return;
  case Model::tree:
    tree_model(renderer, out);
    return;
  case Model::building:
    building_model(renderer, out);
    return;
  case Model::person:
  case Model::rider:
    person_model(object, renderer, time, out);
    return;
  case Model::stop:
    stop_model(renderer, out);
    return;
  case Model::street_lamp:
    street_lamp_model(renderer, out);
    return;
  case Model::zebra:
    zebra_model(renderer, out);
    return;
  case Model::stop_bay:
    stop_bay_model(renderer, out);
    return;
  case Model::stop_marker:
    stop_marker_model(object, renderer, time, out);
    return;
  default:
    primitive(renderer, out.parts);
    return;
  }
}

} // namespace tav::client
