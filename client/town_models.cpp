/*
 * Each function builds one model by appending scaled boxes, cylinders and spheres to `out.parts`,
 * coloured from the renderer's material slots. Positions are relative to the centre of `r.size`,
 * so the ground is at -s.y / 2 and the top at s.y / 2. No state is kept between calls, and only
 * the street lamp appends a light as well. `gap` shifts parts whose faces would otherwise lie in
 * another's plane.
 */
#include "client/town_models.hpp"

#include "client/model_kit.hpp"

namespace tav::client {

namespace {
constexpr Color roof_grey{0.3F, 0.3F, 0.32F, 1.0F};
constexpr Color lamp_light{1.0F, 0.85F, 0.55F, 1.0F};
constexpr Color bench_wood{0.45F, 0.3F, 0.18F, 1.0F};
constexpr Color sign_white{0.97F, 0.97F, 0.97F, 1.0F};
constexpr float gap = 0.012F;
} // namespace

void road_model(const MeshRenderer& r, ModelOutput out) {
  // The asphalt comes from slot 3, where the other models start from slot 0.
  add(out.parts, UnitMesh::box, Vec3{0.0F}, r.size, slot(r, 3));
}

void pavement_model(const MeshRenderer& r, ModelOutput out) {
  const Vec3 s = r.size;
  add(out.parts, UnitMesh::box, Vec3{0.0F}, s, slot(r, 0));
  const bool along_z = s.z >= s.x;
  constexpr float kerb = 0.22F;
  for (const float side : {-1.0F, 1.0F}) {
    // On a slab 2 wide the kerbs' centres lie 1 - 0.11 + 0.012 = 0.902 either side, so their outer
    // faces stand 0.012 beyond the slab's. Raising them and shortening their ends by the same gap
    // keeps the other faces out of its planes too.
    const float offset = side * ((along_z ? s.x : s.z) / 2.0F - kerb / 2.0F + gap);
    const Vec3 centre = along_z ? Vec3{offset, gap, 0.0F} : Vec3{0.0F, gap, offset};
    const Vec3 size = along_z ? Vec3{kerb, s.y, s.z - 2.0F * gap} : Vec3{s.x - 2.0F * gap, s.y, kerb};
    add(out.parts, UnitMesh::box, centre, size, slot(r, 1, shade(slot(r, 0), 1.25F)));
  }
}

void tree_model(const MeshRenderer& r, ModelOutput out) {
  const Vec3 s = r.size;
  // The trunk spans -0.5 to 0.1 of the height and the crown -0.08 to 0.52, so they overlap. The
  // crown is three times as wide as `r.size`, which therefore does not bound the tree.
  add(out.parts, UnitMesh::cylinder, {0.0F, -s.y * 0.2F, 0.0F}, {s.x * 0.4F, s.y * 0.6F, s.z * 0.4F},
      slot(r, 0));
  add(out.parts, UnitMesh::sphere, {0.0F, s.y * 0.22F, 0.0F}, {s.x * 3.0F, s.y * 0.6F, s.z * 3.0F},
      slot(r, 1));
  // The two small spheres appear only when there is a third material.
  if (r.materials.size() > 2) {
    for (const float side : {-1.0F, 1.0F}) {
      add(out.parts, UnitMesh::sphere, {side * s.x * 0.9F, s.y * 0.3F, s.z * 0.5F}, Vec3{s.x * 0.9F},
          slot(r, 2));
    }
  }
}

void building_model(const MeshRenderer& r, ModelOutput out) {
  const Vec3 s = r.size;
  out.parts.push_back({UnitMesh::box, placed(Vec3{0.0F}, s), slot(r, 0), 0.0F, Surface::windows});
  // The parapet stands out of the walls, so no face of it lies in theirs.
  constexpr float parapet = 0.35F;
  add(out.parts, UnitMesh::box, {0.0F, s.y / 2.0F - parapet / 2.0F + gap, 0.0F},
      {s.x + 0.3F, parapet, s.z + 0.3F}, shade(slot(r, 0), 0.75F));
  // The parapet is a solid block, so this slab leaves (0.3 + 0.4) / 2 = 0.35 of it showing as a
  // rim.
  add(out.parts, UnitMesh::box, {0.0F, s.y / 2.0F + gap, 0.0F}, {s.x - 0.4F, 0.05F, s.z - 0.4F}, roof_grey);
}

void stop_model(const MeshRenderer& r, ModelOutput out) {
  std::vector<MeshPart>& p = out.parts;
  const Vec3 s = r.size;
  const Color frame = slot(r, 0);
  const Color roof = slot(r, 1);
  const Color sign = slot(r, 2);
  const float ground = -s.y / 2.0F;
  const float top = s.y / 2.0F;
  constexpr float post = 0.08F;
  constexpr float panel = 0.03F;
  const Color pane = shade(glass, 2.2F);
  // Four posts, a roof over them, a glass back and glass ends.
  for (const float x : {-1.0F, 1.0F}) {
    for (const float z : {-1.0F, 1.0F}) {
      const Vec3 at{x * (s.x / 2.0F - post), 0.0F, z * (s.z / 2.0F - post)};
      add_box(p, at + Vec3{-post / 2.0F, ground, -post / 2.0F},
              at + Vec3{post / 2.0F, top - 0.1F, post / 2.0F}, frame);
    }
  }
  add_box(p, {-s.x / 2.0F - 0.15F, top - 0.1F, -s.z / 2.0F - 0.1F},
          {s.x / 2.0F + 0.05F, top, s.z / 2.0F + 0.1F}, roof);
  // The back is at +x, away from the road. The glass is 0.06 thick inside posts of 0.08, so its
  // faces stay 0.01 behind theirs.
  add_box(p, {s.x / 2.0F - post - panel, ground + 0.15F, -s.z / 2.0F + post},
          {s.x / 2.0F - post + panel, top - 0.15F, s.z / 2.0F - post}, pane);
  for (const float z : {-1.0F, 1.0F}) {
    const float at = z * (s.z / 2.0F - post);
    // The end panes stop one gap short of the back pane's inner face.
    add_box(p, {-s.x / 2.0F + 0.4F, ground + 0.15F, at - panel},
            {s.x / 2.0F - post - panel - gap, top - 0.15F, at + panel}, pane);
  }
  // The bench along the back.
  add_box(p, {s.x / 2.0F - post - 0.5F, ground + 0.42F, -s.z / 2.0F + 0.3F},
          {s.x / 2.0F - post - panel - gap, ground + 0.48F, s.z / 2.0F - 0.3F}, bench_wood);
  // The legs' places scale with s.z but the seat ends a fixed 0.3 from each end, so s.z must be at
  // least 1.65 for the legs to stay under it.
  for (const float z : {-0.3F, 0.3F}) {
    add_box(p, {s.x / 2.0F - post - 0.35F, ground, z * s.z - 0.03F},
            {s.x / 2.0F - post - 0.15F, ground + 0.42F, z * s.z + 0.03F}, frame);
  }
  // The sign: a pole at the kerb beyond the shelter's end, its plate across the pavement, its mark on both
  // faces.
  const Vec3 pole{-s.x / 2.0F - 0.2F, 0.0F, s.z / 2.0F + 0.6F};
  // The pole is 3 high whatever the shelter's height, and stands outside `r.size`.
  p.push_back(
      {UnitMesh::cylinder, placed(pole + Vec3{0.0F, ground + 1.5F, 0.0F}, {0.07F, 3.0F, 0.07F}), frame});
  add_box(p, pole + Vec3{-0.35F, ground + 2.4F, -0.03F}, pole + Vec3{0.35F, ground + 2.95F, 0.03F}, sign,
          0.35F);
  // Each layer is one gap thicker on both sides than the last: half depths 0.03, 0.042 and 0.054.
  add_box(p, pole + Vec3{-0.22F, ground + 2.52F, -0.03F - gap},
          pole + Vec3{0.22F, ground + 2.88F, 0.03F + gap}, sign_white, 0.35F);
  add_box(p, pole + Vec3{-0.12F, ground + 2.6F, -0.03F - 2.0F * gap},
          pole + Vec3{0.12F, ground + 2.8F, 0.03F + 2.0F * gap}, sign, 0.35F);
}

void street_lamp_model(const MeshRenderer& r, ModelOutput out) {
  std::vector<MeshPart>& p = out.parts;
  const Vec3 s = r.size;
  const Color pole = slot(r, 0);
  const Color lamp = slot(r, 1, lamp_light);
  const float ground = -s.y / 2.0F;
  const float top = s.y / 2.0F;
  // The head ends 0.3 beyond `reach`, so a size of 2 along z gives 1.7 and a head ending at 2. The
  // minimum of 0.5 keeps the head out from the pole.
  const float reach = std::max(s.z - 0.3F, 0.5F);
  p.push_back({UnitMesh::cylinder, placed({0.0F, ground + 0.3F, 0.0F}, {0.3F, 0.6F, 0.3F}), pole});
  // The pole starts inside its base, so their bottoms do not meet in one plane.
  p.push_back({UnitMesh::cylinder, placed({0.0F, 0.05F, 0.0F}, {0.14F, s.y - 0.1F, 0.14F}), pole});
  add_box(p, {-0.05F, top - 0.12F, 0.0F}, {0.05F, top - 0.02F, reach}, pole);
  // The head: a hood over a glowing lens that faces down.
  add_box(p, {-0.22F, top - 0.2F, reach - 0.25F}, {0.22F, top, reach + 0.3F}, pole);
  add_box(p, {-0.18F, top - 0.2F - 0.06F, reach - 0.2F}, {0.18F, top - 0.2F + gap, reach + 0.25F}, lamp,
          1.0F);
  // The light sits 0.04 below the lens. It takes `lamp_light` itself, so slot 1 does not change
  // its colour.
  out.lights.push_back({{0.0F, top - 0.3F, reach}, {0.0F, -1.0F, 0.0F}, lamp_light, 16.0F, 0.25F});
}

} // namespace tav::client
