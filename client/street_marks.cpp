#include "client/street_marks.hpp"

#include "client/model_kit.hpp"
#include "platform/minimap.hpp"
#include "platform/ui.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace tav::client {

namespace {
constexpr float stripe = 0.5F; ///< a zebra's stripes and the gaps between them, m
constexpr float bay_line = 0.15F;
constexpr float bay_end = 0.4F;
constexpr float bob = 0.25F;      ///< m up and down
constexpr float bob_hz = 0.5F;    ///< bobs a second
constexpr float turn_rate = 1.2F; ///< radians a second
} // namespace

void zebra_model(const MeshRenderer& r, ModelOutput out) {
  // The stripes run along the shorter side, the way people walk over the
  // crossing, and are spaced along the longer, across the road.
  const Vec3 s = r.size;
  const bool across_x = s.x >= s.z;
  const float width = across_x ? s.x : s.z;
  const auto count = static_cast<int>(std::floor((width + stripe) / (2.0F * stripe)));
  const float first = -0.5F * static_cast<float>(2 * count - 1) * stripe + 0.5F * stripe;
  // Flat paint on the slab's top: only the top is ever seen, and a box's
  // sides would cost the software renderer vertices for every stripe.
  for (int i = 0; i < count; ++i) {
    const float at = first + static_cast<float>(2 * i) * stripe;
    const Vec3 centre = across_x ? Vec3{at, 0.5F * s.y, 0.0F} : Vec3{0.0F, 0.5F * s.y, at};
    const Vec3 size = across_x ? Vec3{stripe, 0.0F, s.z} : Vec3{s.x, 0.0F, stripe};
    add(out.parts, UnitMesh::plane, centre, size, slot(r, 0));
  }
}

void stop_bay_model(const MeshRenderer& r, ModelOutput out) {
  // Along local z, as the stop's volume lies along its lane.
  const Vec3 s = r.size;
  const Color paint = slot(r, 0);
  const float hx = 0.5F * s.x;
  const float hz = 0.5F * s.z;
  // Flat on its box's top, as the crossings' stripes are.
  const float top = 0.5F * s.y;
  for (const float side : {-1.0F, 1.0F}) {
    add(out.parts, UnitMesh::plane, {side * (hx - 0.5F * bay_line), top, 0.0F}, {bay_line, 0.0F, s.z}, paint);
    add(out.parts, UnitMesh::plane, {0.0F, top, side * (hz - 0.5F * bay_end)},
        {s.x - 2.0F * bay_line, 0.0F, bay_end}, paint);
  }
  // Chevrons down the middle say which way to pull in.
  for (const float z : {-0.3F * hz, 0.3F * hz}) {
    for (const float side : {-1.0F, 1.0F}) {
      glm::mat4 m = glm::translate(glm::mat4{1.0F}, Vec3{side * 0.25F * hx, top, z});
      m = glm::rotate(m, side * 0.7F, Vec3{0.0F, 1.0F, 0.0F});
      out.parts.push_back(
          {UnitMesh::plane, glm::scale(m, Vec3{bay_line, thinnest, 0.55F * hx * 1.4F}), paint});
    }
  }
}

bool someone_waits(const Object& stop) {
  const Object* volume = nullptr;
  for (const Object* child : stop.children()) {
    if (child->name() == "detector") {
      volume = child;
    }
  }
  if (volume == nullptr || !volume->active_self() || !stop.active_in_hierarchy()) {
    return false;
  }
  if (const auto* stand = stop.get<Text>()) {
    return stand->text == "picker";
  }
  const auto* marker = stop.get<MapMarker>();
  return marker != nullptr && marker->status == "picker";
}

void stop_marker_model(const Object& object, const MeshRenderer& r, float time, ModelOutput out) {
  const Object* stop = object.parent();
  if (stop == nullptr || !someone_waits(*stop)) {
    return;
  }
  // Size: the beacon's width, and the height its top reaches above the object.
  const Vec3 s = r.size;
  const Color beacon = slot(r, 0);
  const Color pole = slot(r, 1);
  const float w = s.x;
  const float up = s.y - w + bob * std::sin(6.2831853F * bob_hz * time);
  glm::mat4 m = glm::translate(glm::mat4{1.0F}, Vec3{0.0F, up, 0.0F});
  m = glm::rotate(m, turn_rate * time, Vec3{0.0F, 1.0F, 0.0F});
  // A map pin, glowing so it reads at dusk and in fog: a ball on a point of
  // narrowing rings.
  out.parts.push_back({UnitMesh::sphere, glm::scale(m, Vec3{w}), beacon, 1.0F});
  float below = 0.0F;
  for (const float ring : {0.75F, 0.5F, 0.25F}) {
    below += 0.28F * w;
    out.parts.push_back({UnitMesh::cylinder,
                         glm::scale(glm::translate(m, Vec3{0.0F, -0.2F * w - below, 0.0F}),
                                    Vec3{ring * w, 0.3F * w, ring * w}),
                         beacon, 1.0F});
  }
  // A thin mast under it, down to the shelter's roof.
  const float foot = 0.45F * s.y;
  const float tip = up - 0.3F * w - below;
  add(out.parts, UnitMesh::cylinder, {0.0F, 0.5F * (foot + tip), 0.0F},
      {0.08F, std::max(tip - foot, 0.1F), 0.08F}, pole);
}

} // namespace tav::client
