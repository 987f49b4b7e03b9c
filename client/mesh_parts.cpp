#include "client/mesh_parts.hpp"

#include "game/level/scenery_markers.hpp"
#include "platform/vehicle.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace tav::client {

namespace {
constexpr Color tyre{0.08F, 0.08F, 0.09F, 1.0F};
constexpr Color glass{0.12F, 0.16F, 0.22F, 1.0F};
// The smallest extent drawn: a plane has no height, and a zero scale would
// leave its normals undefined.
constexpr float thinnest = 0.001F;

Color slot(const MeshRenderer& r, std::size_t i) {
  if (r.materials.empty()) {
    return white;
  }
  const MaterialRef& m = r.materials[std::min(i, r.materials.size() - 1)];
  return m ? m->color : white;
}

Color shade(Color c, float by) { return {c.r * by, c.g * by, c.b * by, c.a}; }

glm::mat4 placed(Vec3 centre, Vec3 size) {
  return glm::scale(glm::translate(glm::mat4{1.0F}, centre), glm::max(size, Vec3{thinnest}));
}

void add(std::vector<MeshPart>& out, UnitMesh mesh, Vec3 centre, Vec3 size, Color color) {
  out.push_back({mesh, placed(centre, size), color});
}

void road(const MeshRenderer& r, std::vector<MeshPart>& out) {
  const Vec3 s = r.size;
  const bool along_z = s.z >= s.x;
  const float width = along_z ? s.x : s.z;
  const float length = along_z ? s.z : s.x;
  // Across the road as a fraction of its width, from the centre out.
  const float half = width / 2.0F;
  const float sidewalk = 0.12F * width;
  const float kerb = 0.02F * width;
  const float shoulder = 0.06F * width;
  const float top = s.y / 2.0F;
  const auto across = [&](float offset, float w, float y, float h, Color c) {
    const Vec3 centre = along_z ? Vec3{offset, y, 0.0F} : Vec3{0.0F, y, offset};
    const Vec3 size = along_z ? Vec3{w, h, length} : Vec3{length, h, w};
    add(out, UnitMesh::box, centre, size, c);
  };
  across(0.0F, width, 0.0F, s.y, slot(r, 3));
  for (const float side : {-1.0F, 1.0F}) {
    across(side * (half - sidewalk / 2.0F), sidewalk, top + 0.04F, 0.08F, slot(r, 1));
    across(side * (half - sidewalk - kerb / 2.0F), kerb, top + 0.05F, 0.1F, slot(r, 0));
    across(side * (half - sidewalk - kerb - shoulder / 2.0F), shoulder, top + 0.003F, 0.006F, slot(r, 4));
    across(side * (half - sidewalk - kerb - shoulder - 0.1F), 0.15F, top + 0.005F, 0.01F, slot(r, 2));
  }
  constexpr float dash = 3.0F;
  for (float at = -length / 2.0F + dash / 2.0F; at < length / 2.0F; at += 2.0F * dash) {
    const Vec3 centre = along_z ? Vec3{0.0F, top + 0.005F, at} : Vec3{at, top + 0.005F, 0.0F};
    const Vec3 size = along_z ? Vec3{0.15F, 0.01F, dash} : Vec3{dash, 0.01F, 0.15F};
    add(out, UnitMesh::box, centre, size, slot(r, 2));
  }
}

void tree(const MeshRenderer& r, std::vector<MeshPart>& out) {
  const Vec3 s = r.size;
  add(out, UnitMesh::cylinder, {0.0F, -s.y * 0.2F, 0.0F}, {s.x * 0.4F, s.y * 0.6F, s.z * 0.4F}, slot(r, 0));
  add(out, UnitMesh::sphere, {0.0F, s.y * 0.22F, 0.0F}, {s.x * 3.0F, s.y * 0.6F, s.z * 3.0F}, slot(r, 1));
  if (r.materials.size() > 2) {
    for (const float side : {-1.0F, 1.0F}) {
      add(out, UnitMesh::sphere, {side * s.x * 0.9F, s.y * 0.3F, s.z * 0.5F}, Vec3{s.x * 0.9F}, slot(r, 2));
    }
  }
}

void vehicle(const MeshRenderer& r, std::vector<MeshPart>& out) {
  const Vec3 s = r.size;
  const Color body = slot(r, 0);
  const float wheel = 0.18F * s.y;
  const float floor = -s.y / 2.0F + wheel;
  const float chassis = 0.35F * s.y;
  add(out, UnitMesh::box, {0.0F, floor + chassis / 2.0F, 0.0F}, {s.x, chassis, s.z}, body);
  const float cabin = s.y / 2.0F - floor - chassis;
  const float cabin_length = 0.65F * s.z;
  const float cabin_z = -s.z / 2.0F + 0.05F * s.z + cabin_length / 2.0F;
  add(out, UnitMesh::box, {0.0F, floor + chassis + cabin / 2.0F, cabin_z}, {0.92F * s.x, cabin, cabin_length},
      shade(body, 1.15F));
  add(out, UnitMesh::box, {0.0F, floor + chassis + cabin * 0.55F, cabin_z + cabin_length / 2.0F},
      {0.8F * s.x, cabin * 0.6F, 0.04F}, glass);
  const float tyre_width = 0.2F * s.x;
  const auto wheel_at = [&](float x, float z) {
    glm::mat4 m = glm::translate(glm::mat4{1.0F}, Vec3{x, floor, z});
    m = glm::rotate(m, glm::half_pi<float>(), Vec3{0.0F, 0.0F, 1.0F});
    out.push_back({UnitMesh::cylinder, glm::scale(m, Vec3{2.0F * wheel, tyre_width, 2.0F * wheel}), tyre});
  };
  wheel_at(0.0F, s.z / 2.0F - 1.3F * wheel);
  wheel_at(-(s.x - tyre_width) / 2.0F, -s.z / 2.0F + 1.3F * wheel);
  wheel_at((s.x - tyre_width) / 2.0F, -s.z / 2.0F + 1.3F * wheel);
}

void capsule(const MeshRenderer& r, std::vector<MeshPart>& out) {
  const Vec3 s = r.size;
  const float diameter = std::min(s.x, s.z);
  const float body = std::max(s.y - diameter, 0.0F);
  add(out, UnitMesh::cylinder, Vec3{0.0F}, {s.x, body, s.z}, slot(r, 0));
  for (const float end : {-1.0F, 1.0F}) {
    add(out, UnitMesh::sphere, {0.0F, end * body / 2.0F, 0.0F}, {s.x, diameter, s.z}, slot(r, 0));
  }
}
} // namespace

void mesh_parts(const Object& object, const MeshRenderer& renderer, std::vector<MeshPart>& out) {
  if (object.get<VehicleController>() != nullptr) {
    vehicle(renderer, out);
    return;
  }
  if (object.get<game::road>() != nullptr && renderer.materials.size() >= 5) {
    road(renderer, out);
    return;
  }
  if (object.get<game::tree>() != nullptr && renderer.materials.size() >= 2) {
    tree(renderer, out);
    return;
  }
  switch (renderer.primitive) {
  case Primitive::box:
    add(out, UnitMesh::box, Vec3{0.0F}, renderer.size, slot(renderer, 0));
    return;
  case Primitive::sphere:
    add(out, UnitMesh::sphere, Vec3{0.0F}, renderer.size, slot(renderer, 0));
    return;
  case Primitive::cylinder:
    add(out, UnitMesh::cylinder, Vec3{0.0F}, renderer.size, slot(renderer, 0));
    return;
  case Primitive::capsule:
    capsule(renderer, out);
    return;
  case Primitive::plane:
    add(out, UnitMesh::plane, Vec3{0.0F}, renderer.size, slot(renderer, 0));
    return;
  }
}

} // namespace tav::client
