// Time of day, weather and the winter scenery of the level manager.

#include "game/level/game_manager.hpp"

#include "game/common/number_text.hpp"
#include "game/common/refs.hpp"
#include "platform/process.hpp"

#include <string>

namespace tav::game {

namespace {
constexpr Color evening_sun{0.5F, 0.5F, 0.5F, 1.0F};
constexpr Color night_sun{0.25F, 0.28F, 0.38F, 1.0F};

// Each bound starts its own range and, less one, ends the range before: day is 0 to 2, evening 3
// to 4, and night runs from 5 to the end of sky_box.
constexpr std::int32_t first_evening_sky = 3;
constexpr std::int32_t first_night_sky = 5;

constexpr std::size_t rock_material = 0;
constexpr std::size_t ground_material = 1;
constexpr std::size_t first_road_material = 2;
// Roads keep their other slots; these two carry the road surface.
constexpr std::size_t road_slots[] = {3, 4};

/// The mesh of a scenery object, or nullptr with a log line.
MeshRenderer* scenery_mesh(Process& process, const Ref<Object>& object) {
  Object* o = object.get();
  // An empty ref is passed over silently; only an object that exists but has no mesh is logged.
  if (o == nullptr) {
    return nullptr;
  }
  auto* mesh = o->get<MeshRenderer>();
  if (mesh == nullptr) {
    process.log().line("game_manager: scenery " + o->path() + " has no mesh to give winter materials");
  }
  return mesh;
}

// Replaces the first slot and keeps the others; a mesh without slots is given one.
void set_first_material(MeshRenderer& mesh, const MaterialRef& material) {
  if (mesh.materials.empty()) {
    mesh.materials.push_back(material);
  } else {
    mesh.materials.front() = material;
  }
}
} // namespace

// Sets sky, sun colour and ambient colour together for 1 day, 2 evening or 3 night. A level
// without a sun still gets the sky and the ambient colour, and any other number changes nothing,
// which set_canvas relies on for unlisted stored values.
void game_manager::set_mode(std::int32_t i) {
  Process& p = process();
  Light* light = sun.get();
  switch (i) {
  case 1:
    set_sky(0, first_evening_sky - 1);
    if (light != nullptr) {
      light->color = white;
    }
    p.render().ambient_sky_color = white;
    return;
  case 2:
    set_sky(first_evening_sky, first_night_sky - 1);
    if (light != nullptr) {
      light->color = evening_sun;
    }
    p.render().ambient_sky_color = e;
    return;
  case 3:
    // Night gets a look of its own instead of keeping whatever the scene
    // was built with.
    set_sky(first_night_sky, static_cast<std::int32_t>(sky_box.size()) - 1);
    if (light != nullptr) {
      light->color = night_sun;
    }
    p.render().ambient_sky_color = n;
    return;
  default:
    return;
  }
}

void game_manager::set_sky(std::int32_t first, std::int32_t last) {
  Process& p = process();
  // Testing the order first also keeps a negative last from reaching the cast. With five skies,
  // night asks for 5 to 4 and is turned down here; day needs at least three skies. The caller
  // still changes the light, so only the sky stays.
  if (last < first || static_cast<std::size_t>(last) >= sky_box.size()) {
    p.log().line("game_manager: sky_box has no skies " + plain_number(first) + " to " + plain_number(last) +
                 "; the sky stays");
    return;
  }
  const std::int32_t k = p.random().int_between(first, last);
  p.render().skybox = sky_box[static_cast<std::size_t>(k)];
}

void game_manager::set_wheather(std::int32_t i) {
  Process& p = process();
  if (i < 1 || i > 4) {
    return;
  }
  // Choices count from 1 and the list from 0, so snow, choice 3, shows weather[2].
  const auto index = static_cast<std::size_t>(i - 1);
  if (index < weather.size() && weather[index]) {
    set_shown(weather[index], true);
  } else {
    p.log().line("game_manager: the scene supplies no weather object " +
                 plain_number(static_cast<std::int32_t>(index)));
  }
  // The extra effects follow the number, not the object: snow repaints the scenery and fog is
  // switched on even when the scene supplies no weather object.
  if (i == 3) {
    set_snow_enviro();
  } else if (i == 4) {
    p.render().fog = true;
  }
}

void game_manager::set_snow_enviro() {
  Process& p = process();
  // Two single materials plus one for each road slot make 4. Tested before anything is repainted,
  // so a short list leaves the trees alone too, although their materials come from tr.
  if (winter.size() < first_road_material + std::size(road_slots)) {
    p.log().line("game_manager: winter needs 4 materials, the scene supplies " +
                 plain_number(static_cast<std::int32_t>(winter.size())) + "; the scenery stays as it is");
    return;
  }
  for (const Ref<Object>& object : rocks) {
    if (MeshRenderer* mesh = scenery_mesh(p, object)) {
      set_first_material(*mesh, winter[rock_material]);
    }
  }
  for (const Ref<Object>& object : grounds) {
    if (MeshRenderer* mesh = scenery_mesh(p, object)) {
      set_first_material(*mesh, winter[ground_material]);
    }
  }
  for (const Ref<Object>& object : roads) {
    MeshRenderer* mesh = scenery_mesh(p, object);
    if (mesh == nullptr) {
      continue;
    }
    // The higher slot index is 4, so a road needs at least 5 slots. A shorter one is skipped whole
    // rather than given half a winter surface.
    if (mesh->materials.size() <= road_slots[1]) {
      p.log().line("game_manager: road " + object.get()->path() + " has " +
                   plain_number(static_cast<std::int32_t>(mesh->materials.size())) +
                   " material slots, not the 5 its winter look needs; it stays as it is");
      continue;
    }
    std::vector<MaterialRef> materials = mesh->materials;
    for (std::size_t k = 0; k < std::size(road_slots); ++k) {
      // Slot 3 takes winter[2] and slot 4 takes winter[3]; the other slots keep what the copy
      // brought along.
      materials[road_slots[k]] = winter[first_road_material + k];
    }
    mesh->materials = std::move(materials);
  }
  for (const Ref<Object>& object : trees) {
    MeshRenderer* mesh = scenery_mesh(p, object);
    if (mesh == nullptr) {
      continue;
    }
    // Unlike a short road, such a tree is still repainted as far as tr reaches.
    if (mesh->materials.size() > tr.size()) {
      p.log().line("game_manager: tree " + object.get()->path() + " has more material slots than tr has " +
                   "winter materials; the extra slots stay");
    }
    std::vector<MaterialRef> materials = mesh->materials;
    // Stops at the shorter list: with 3 slots and 2 materials in tr, slots 0 and 1 change and slot
    // 2 stays; spare materials in tr go unused.
    for (std::size_t j = 0; j < materials.size() && j < tr.size(); ++j) {
      materials[j] = tr[j];
    }
    mesh->materials = std::move(materials);
  }
}

} // namespace tav::game
