#pragma once
// Rendering models. The game only swaps materials, colours and flags; a host's
// renderer (the desktop client) draws from them, the headless host ignores them.
// Materials and sprites are shared assets compared by identity.

#include "platform/assets.hpp"
#include "platform/component.hpp"
#include "platform/math.hpp"

#include <memory>
#include <string>
#include <vector>

namespace tav {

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

  static constexpr auto fields() {
    return std::tuple{field("colour", &Light::color), field("intensity", &Light::intensity)};
  }
};

enum class Primitive : std::uint8_t { box, sphere, cylinder, capsule, plane };
template <> struct EnumNames<Primitive> {
  static constexpr std::array<std::string_view, 5> names{"box", "sphere", "cylinder", "capsule", "plane"};
};

/// A simple mesh description so a renderer can draw the object.
class MeshRenderer final : public ComponentOf<MeshRenderer> {
public:
  Primitive primitive = Primitive::box;
  Vec3 size{1.0F};
  /// One material per slot.
  std::vector<MaterialRef> materials;

  static constexpr auto fields() {
    return std::tuple{field("primitive", &MeshRenderer::primitive), field("size", &MeshRenderer::size),
                      field("materials", &MeshRenderer::materials)};
  }
};

/// A camera; the follow camera of the vehicle package derives its view from it.
class Camera final : public ComponentOf<Camera> {
public:
  float field_of_view = 60.0F; ///< degrees, vertical

  static constexpr auto fields() { return std::tuple{field("field_of_view", &Camera::field_of_view)}; }
};

} // namespace tav
