#include "client/vehicle_models.hpp"

#include "client/model_kit.hpp"

namespace tav::client {

namespace {
constexpr Color tyre{0.07F, 0.07F, 0.08F, 1.0F};
constexpr Color hub{0.7F, 0.7F, 0.72F, 1.0F};
constexpr Color lamp_white{1.0F, 0.95F, 0.8F, 1.0F};
constexpr Color tail_red{0.9F, 0.08F, 0.05F, 1.0F};
constexpr Color plate{0.95F, 0.95F, 0.9F, 1.0F};
constexpr Color dark{0.12F, 0.12F, 0.13F, 1.0F};
// Brighter than white: the beam meets the road at a low angle.
constexpr Color headlight_beam{3.0F, 2.8F, 2.3F, 1.0F};
// A gap between faces that would otherwise lie in one plane and flicker.
constexpr float gap = 0.012F;

void wheel(std::vector<MeshPart>& out, Vec3 at, float radius, float width) {
  add_disc(out, at, 2.0F * radius, width, true, tyre);
  // The hub stands proud of the tyre on both sides.
  add_disc(out, at, radius, width + 2.0F * gap, true, hub);
}

void headlight_beam_at(std::vector<SceneLight>& lights, Vec3 at) {
  lights.push_back({at, glm::normalize(Vec3{0.0F, -0.16F, 1.0F}), headlight_beam, 30.0F, 0.85F});
}

/// The box every vehicle model stands in: x across, y up from the floor the wheels stand on, z forward.
struct Frame {
  float w, h, l;
  float ground; ///< y of the wheels' lowest point
  [[nodiscard]] Vec3 at(float x, float y, float z) const { return {x * w, ground + y * h, z * l}; }
};

Frame frame_of(const MeshRenderer& r) {
  const Vec3 s = glm::max(r.size, Vec3{0.1F});
  return {s.x, s.y, s.z, -s.y / 2.0F};
}

// Three wheels, a tub for the passengers behind the driver, a nose over the
// front wheel with the headlight, and the cab above the tub as its model says.
void taxi(const MeshRenderer& r, ModelOutput out) {
  std::vector<MeshPart>& p = out.parts;
  const Frame f = frame_of(r);
  const Color body = slot(r, 0);
  const Color livery = slot(r, 1, shade(body, 0.6F));
  const Color roof = slot(r, 2, dark);
  const float radius = std::min(0.2F * f.h, 0.15F * f.l);
  const float tyre_width = 0.16F * f.w;
  const float floor = 1.25F * radius / f.h; // of the height, above the ground
  const float tub_top = floor + 0.36F;
  const float roof_bottom = 0.93F;

  // Wheels: the front one alone under the nose, the rear pair just inside the tub's sides.
  wheel(p, f.at(0.0F, 0.0F, 0.5F - 0.16F) + Vec3{0.0F, radius, 0.0F}, radius, tyre_width);
  // The rear pair stands out either side of the tub, as seen from behind:
  // the tub is narrower between them below their mudguards.
  const float rear_z = -0.5F * f.l + 0.24F * f.l;
  const float guard = (2.0F * radius + 0.02F) / f.h; // of the height, above the ground
  const float inner = (0.5F * f.w - tyre_width - gap) / f.w;
  for (const float side : {-1.0F, 1.0F}) {
    const float x = side * (0.5F * f.w - 0.5F * tyre_width);
    wheel(p, {x, f.ground + radius, rear_z}, radius, tyre_width);
    add_box(p, {side * inner * f.w, f.ground + guard * f.h - 0.02F, rear_z - 1.15F * radius},
            {side * (0.5F * f.w + gap), f.ground + guard * f.h + 0.03F, rear_z + 1.15F * radius}, dark);
  }

  // The tub, narrow between the rear wheels and full width over them, and
  // its livery stripe, a little wider so its faces stand clear of the tub's.
  add_box(p, f.at(-inner, floor, -0.5F), f.at(inner, guard, 0.28F), body);
  add_box(p, f.at(-0.42F, guard, -0.5F), f.at(0.42F, tub_top, 0.28F), body);
  add_box(p, f.at(-0.42F, floor + 0.2F, -0.5F) - Vec3{gap, 0.0F, gap},
          f.at(0.42F, floor + 0.27F, 0.28F) + Vec3{gap, 0.0F, -gap}, livery);
  // The nose: narrower, over the front wheel, the headlight on its front.
  add_box(p, f.at(-0.28F, floor, 0.28F), f.at(0.28F, floor + 0.4F, 0.5F), body);
  add_box(p, f.at(-0.28F, floor + 0.16F, 0.28F) + Vec3{-gap, 0.0F, gap},
          f.at(0.28F, floor + 0.22F, 0.5F) + Vec3{gap, 0.0F, gap}, livery);
  const Vec3 lamp = f.at(0.0F, floor + 0.32F, 0.5F);
  add_disc(p, lamp + Vec3{0.0F, 0.0F, 0.02F}, 0.16F * f.h, 0.04F, false, lamp_white, 1.0F);
  headlight_beam_at(out.lights, lamp + Vec3{0.0F, 0.0F, 0.1F});
  // Handlebar and the driver's dashboard.
  add_box(p, f.at(-0.3F, floor + 0.45F, 0.29F), f.at(0.3F, floor + 0.47F, 0.31F), dark);

  // The back: tail lights at the tub's corners over the wheels, the number plate between them.
  for (const float side : {-1.0F, 1.0F}) {
    // Standing out past the livery stripe they cross.
    add_box(p, f.at(side * 0.35F - 0.06F, guard + 0.02F, -0.5F) - Vec3{0.0F, 0.0F, 2.0F * gap},
            f.at(side * 0.35F + 0.06F, guard + 0.09F, -0.5F) + Vec3{0.0F, 0.0F, gap}, tail_red, 0.9F);
  }
  add_box(p, f.at(-0.12F, floor + 0.03F, -0.5F) - Vec3{0.0F, 0.0F, gap}, f.at(0.12F, floor + 0.11F, -0.5F),
          plate);
  // The passengers' bench, its back against the rear.
  add_box(p, f.at(-0.38F, tub_top, -0.46F), f.at(0.38F, tub_top + 0.2F, -0.36F), dark);

  const Model model = r.model;
  const bool closed = model == Model::taxi_hardtop || model == Model::taxi_sign || model == Model::taxi_van;
  // The windscreen, between the front posts.
  add_box(p, f.at(-0.39F, tub_top + 0.02F, 0.26F), f.at(0.39F, roof_bottom - 0.03F, 0.27F), glass);

  const float top = model == Model::taxi_van ? 1.0F : 0.98F;
  // The posts at the cab's corners carry the roof.
  for (const float side : {-1.0F, 1.0F}) {
    for (const float z : {-0.49F, 0.27F}) {
      // Sunk into the tub and the roof, so their ends lie in no other face's plane.
      add_box(p, f.at(side * 0.41F - 0.02F, tub_top - 0.01F, z - 0.02F),
              f.at(side * 0.41F + 0.02F, roof_bottom + 0.01F, z + 0.02F), roof);
    }
  }
  // The back of the cab, closed on every model, with its rear window: in the
  // body's colour under a hard roof, the canopy's own cloth under a canopy,
  // so from behind the canopy reads as a hood over the tub.
  add_box(p, f.at(-0.41F, tub_top, -0.5F), f.at(0.41F, roof_bottom, -0.48F), closed ? body : roof);
  add_box(p, f.at(-0.3F, tub_top + 0.08F, -0.5F) - Vec3{0.0F, 0.0F, gap},
          f.at(0.3F, roof_bottom - 0.06F, -0.5F), glass);
  if (closed) {
    // Side panels over the passengers, each with its window standing clear of it.
    for (const float side : {-1.0F, 1.0F}) {
      const float x = side * 0.41F * f.w;
      add_box(p, {x - 0.02F, f.ground + tub_top * f.h - 0.01F, -0.48F * f.l},
              {x + 0.02F, f.ground + roof_bottom * f.h, -0.05F * f.l},
              model == Model::taxi_van ? roof : body);
      add_box(p, {x - 0.02F - gap, f.ground + (tub_top + 0.08F) * f.h, -0.44F * f.l},
              {x + 0.02F + gap, f.ground + (roof_bottom - 0.06F) * f.h, -0.09F * f.l}, glass);
    }
  }
  if (model == Model::taxi_van) {
    // A tall square box for a roof, overhanging the cab.
    add_box(p, f.at(-0.5F, roof_bottom, -0.52F), f.at(0.5F, top, 0.32F), roof);
  } else {
    // A flat roof with a rounded top, a little over the cab at every side.
    add_box(p, f.at(-0.5F, roof_bottom, -0.53F), f.at(0.5F, roof_bottom + 0.025F, 0.31F), roof);
    glm::mat4 m = glm::translate(glm::mat4{1.0F}, f.at(0.0F, roof_bottom + 0.025F, -0.11F));
    m = glm::rotate(m, glm::half_pi<float>(), Vec3{1.0F, 0.0F, 0.0F});
    p.push_back({UnitMesh::cylinder,
                 glm::scale(m, Vec3{f.w - 0.02F, 0.82F * f.l, 2.0F * (top - roof_bottom - 0.025F) * f.h}),
                 roof});
  }
  if (model == Model::taxi_rack) {
    // Rails on the roof and a case strapped between them.
    for (const float side : {-1.0F, 1.0F}) {
      add_box(p, f.at(side * 0.4F - 0.02F, top, -0.45F), f.at(side * 0.4F + 0.02F, top + 0.05F, 0.2F), dark);
    }
    add_box(p, f.at(-0.3F, top + 0.05F, -0.35F), f.at(0.3F, top + 0.14F, 0.0F), livery);
  }
  if (model == Model::taxi_sign) {
    // The lit taxi sign.
    add_box(p, f.at(-0.2F, top - 0.01F, -0.12F), f.at(0.2F, top + 0.09F, 0.02F), livery, 0.8F);
  }
}

// Four wheels, a body, a cabin with windows; a van's cabin runs its whole length.
void car(const MeshRenderer& r, ModelOutput out) {
  std::vector<MeshPart>& p = out.parts;
  const Frame f = frame_of(r);
  const Color body = slot(r, 0);
  const bool van = r.model == Model::van;
  const float radius = std::min(0.22F * f.h, 0.1F * f.l);
  const float tyre_width = 0.14F * f.w;
  const float floor = 0.9F * radius / f.h;
  const float belt = van ? floor + 0.35F : floor + 0.3F;
  for (const float side : {-1.0F, 1.0F}) {
    for (const float z : {-0.32F, 0.32F}) {
      wheel(p, {side * (0.5F * f.w - 0.5F * tyre_width - 0.02F), f.ground + radius, z * f.l}, radius,
            tyre_width);
    }
  }
  add_box(p, f.at(-0.5F, floor, -0.5F), f.at(0.5F, belt, 0.5F), body);
  const float cabin_back = van ? -0.5F : -0.3F;
  const float cabin_front = van ? 0.3F : 0.22F;
  add_box(p, f.at(-0.45F, belt, cabin_back), f.at(0.45F, 1.0F, cabin_front), shade(body, 1.05F));
  // Windows stand clear of the cabin's faces.
  for (const float side : {-1.0F, 1.0F}) {
    add_box(p, {side * 0.45F * f.w - gap, f.ground + (belt + 0.06F) * f.h, (cabin_back + 0.05F) * f.l},
            {side * 0.45F * f.w + gap, f.ground + 0.94F * f.h, (cabin_front - 0.04F) * f.l}, glass);
  }
  add_box(p, f.at(-0.4F, belt + 0.05F, cabin_front) + Vec3{0.0F, 0.0F, -gap},
          f.at(0.4F, 0.94F, cabin_front) + Vec3{0.0F, 0.0F, gap}, glass);
  add_box(p, f.at(-0.4F, belt + 0.08F, cabin_back) + Vec3{0.0F, 0.0F, -gap},
          f.at(0.4F, 0.94F, cabin_back) + Vec3{0.0F, 0.0F, gap}, glass);
  for (const float side : {-1.0F, 1.0F}) {
    add_box(p, f.at(side * 0.36F - 0.08F, belt - 0.1F, 0.5F),
            f.at(side * 0.36F + 0.08F, belt - 0.03F, 0.5F) + Vec3{0.0F, 0.0F, gap}, lamp_white, 1.0F);
    add_box(p, f.at(side * 0.38F - 0.07F, belt - 0.1F, -0.5F) - Vec3{0.0F, 0.0F, gap},
            f.at(side * 0.38F + 0.07F, belt - 0.03F, -0.5F), tail_red, 0.9F);
  }
  headlight_beam_at(out.lights, f.at(0.0F, belt - 0.06F, 0.5F) + Vec3{0.0F, 0.0F, 0.1F});
}
} // namespace

bool is_vehicle_model(Model model) {
  switch (model) {
  case Model::taxi_canopy:
  case Model::taxi_hardtop:
  case Model::taxi_rack:
  case Model::taxi_van:
  case Model::taxi_sign:
  case Model::car:
  case Model::van:
    return true;
  default:
    return false;
  }
}

void vehicle_model(const MeshRenderer& renderer, ModelOutput out) {
  if (renderer.model == Model::car || renderer.model == Model::van) {
    car(renderer, out);
  } else {
    taxi(renderer, out);
  }
}

} // namespace tav::client
