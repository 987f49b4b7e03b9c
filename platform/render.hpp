#pragma once
// Rendering models. The game only swaps materials, colours and flags; a host's
// renderer (the desktop client) draws from them, the headless host ignores them.
// Materials and sprites are shared assets compared by identity.

#include "platform/component.hpp"
#include "platform/math.hpp"

#include <memory>
#include <string>
#include <vector>

namespace tav {

struct Material {
  std::string name;
  Color color;
};
using MaterialRef = std::shared_ptr<const Material>;

inline MaterialRef make_material(std::string name, Color color) {
  return std::make_shared<const Material>(Material{std::move(name), color});
}

/// Scene-wide lighting and sky, one per process (the loaded scene sets it).
struct RenderSettings {
  MaterialRef skybox;
  Color ambient_sky_color = white;
  bool fog = false;
  Color fog_color{0.7F, 0.7F, 0.75F, 1.0F};
};

/// The scene's main light.
class Light final : public ComponentOf<Light> {
public:
  Color color = white;
  float intensity = 1.0F;
  void hash_state(StateHasher& hasher) const override;
};

enum class Primitive : std::uint8_t { box, sphere, cylinder, capsule, plane };

/// A simple mesh description so a renderer can draw the object.
class MeshRenderer final : public ComponentOf<MeshRenderer> {
public:
  Primitive primitive = Primitive::box;
  Vec3 size{1.0F};
  /// One material per slot.
  std::vector<MaterialRef> materials;
  void hash_state(StateHasher& hasher) const override;
};

/// A camera; the follow camera of the vehicle package derives its view from it.
class Camera final : public ComponentOf<Camera> {
public:
  float field_of_view = 60.0F; ///< degrees, vertical
};

} // namespace tav
