#pragma once
// How a mesh description becomes unit meshes to draw. The mesh's model
// (platform/render.hpp) says what it is: its primitive as it stands, or one
// of the town's models (vehicle_models.hpp, town_models.hpp,
// person_model.hpp), built to the mesh's size from the material slots the
// game swaps, so the winter look reaches them too. A model may also shine:
// parts that glow in the dark (lamps, lit windows, headlights) and the lights
// it casts at night.

#include "client/unit_meshes.hpp"
#include "platform/object.hpp"
#include "platform/render.hpp"

#include <glm/mat4x4.hpp>

#include <vector>

namespace tav::client {

/// How a part's faces are painted beyond its colour.
enum class Surface : std::uint8_t {
  plain,
  windows, ///< rows of windows across its upright faces, one a floor; some lit at night
};

struct MeshPart {
  UnitMesh mesh = UnitMesh::box;
  glm::mat4 local{1.0F}; ///< in the object's own space, metres
  Color color = white;
  float glow = 0.0F; ///< 0 to 1: how much of its colour it gives off in the dark
  Surface surface = Surface::plain;

  friend bool operator==(const MeshPart&, const MeshPart&) = default;
};

/// A light a model casts after dark: a cone from `at` along `direction`.
struct SceneLight {
  Vec3 at{0.0F};
  Vec3 direction{0.0F, -1.0F, 0.0F}; ///< unit length
  Color color = white;
  float range = 10.0F; ///< metres to where it fades out
  float cone = 0.5F;   ///< cosine of the half angle it spreads over
};

/// What one mesh description adds to a frame, in the object's own space.
struct ModelOutput {
  std::vector<MeshPart>& parts;
  std::vector<SceneLight>& lights;
};

/// Appends the parts and lights of `renderer` on `object` at the game's time `time` (seconds).
void mesh_parts(const Object& object, const MeshRenderer& renderer, float time, ModelOutput out);

} // namespace tav::client
