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

enum class Precipitation : std::uint8_t { none, rain, snow, count };
template <> struct EnumNames<Precipitation> {
  static constexpr auto rows = std::to_array<NameRow<Precipitation>>({
      {Precipitation::none, "none"},
      {Precipitation::rain, "rain"},
      {Precipitation::snow, "snow"},
  });
  static constexpr auto names = names_of<rows>();
};

/// What falls from the sky while its object is shown; a renderer draws it
/// around the eye. The scene declares it on the objects the game shows for
/// its weather.
class WeatherEffect final : public ComponentOf<WeatherEffect> {
public:
  Precipitation falling = Precipitation::none;

  static constexpr auto fields() { return std::tuple{field("falling", &WeatherEffect::falling)}; }
};

enum class Primitive : std::uint8_t { box, sphere, cylinder, capsule, plane, count };
template <> struct EnumNames<Primitive> {
  static constexpr auto rows = std::to_array<NameRow<Primitive>>({
      {Primitive::box, "box"},
      {Primitive::sphere, "sphere"},
      {Primitive::cylinder, "cylinder"},
      {Primitive::capsule, "capsule"},
      {Primitive::plane, "plane"},
  });
  static constexpr auto names = names_of<rows>();
};

/// What a renderer draws for a mesh description: its primitive as it stands,
/// or one of the town's models, built to the mesh's size from its material
/// slots (the game swaps materials, so the winter look reaches the models).
enum class Model : std::uint8_t {
  primitive,    ///< the primitive at its size, in its first material
  road,         ///< kerb, sidewalk, line, asphalt, shoulder: a strip along its longer side
  tree,         ///< bark, leaves[, blossom]: a trunk and a crown
  pavement,     ///< sidewalk[, kerb]: a slab with kerb stones along its long sides
  building,     ///< wall: a block with rows of windows, some lit at night
  person,       ///< clothes: a body, head, arms and legs; the legs swing while "walk" plays
  rider,        ///< clothes: a person seated, leaning into the turn its animator's "turn" says
  taxi_canopy,  ///< body[, livery, roof]: a three-wheeler, its cab open under a canopy roof
  taxi_hardtop, ///< body[, livery, roof]: a three-wheeler with a closed cab and a hard roof
  taxi_rack,    ///< body[, livery, roof]: a canopy three-wheeler with a luggage rack
  taxi_van,     ///< body[, livery, roof]: a three-wheeler with a tall van's box for a cab
  taxi_sign,    ///< body[, livery, roof]: a hardtop three-wheeler with a lit taxi sign on its roof
  car,          ///< body: a four-wheeled saloon
  van,          ///< body: a four-wheeled van
  stop,         ///< frame, roof, sign: a shelter with a bench and a sign on a pole
  street_lamp,  ///< pole, lamp: a lamp post that lights the road at night
  zebra,        ///< paint: a pedestrian crossing's stripes, running along its shorter side
  stop_bay,     ///< paint: the outline of where a vehicle stands at a stop, on the road
  stop_marker,  ///< beacon, pole: a tall sign over the stop it belongs to while someone waits there
  count,        ///< not a value: how many there are, for the name table's check
};
template <> struct EnumNames<Model> {
  static constexpr auto rows = std::to_array<NameRow<Model>>({
      {Model::primitive, "primitive"},
      {Model::road, "road"},
      {Model::tree, "tree"},
      {Model::pavement, "pavement"},
      {Model::building, "building"},
      {Model::person, "person"},
      {Model::rider, "rider"},
      {Model::taxi_canopy, "taxi_canopy"},
      {Model::taxi_hardtop, "taxi_hardtop"},
      {Model::taxi_rack, "taxi_rack"},
      {Model::taxi_van, "taxi_van"},
      {Model::taxi_sign, "taxi_sign"},
      {Model::car, "car"},
      {Model::van, "van"},
      {Model::stop, "stop"},
      {Model::street_lamp, "street_lamp"},
      {Model::zebra, "zebra"},
      {Model::stop_bay, "stop_bay"},
      {Model::stop_marker, "stop_marker"},
  });
  static constexpr auto names = names_of<rows>();
};

/// A simple mesh description so a renderer can draw the object.
class MeshRenderer final : public ComponentOf<MeshRenderer> {
public:
  Primitive primitive = Primitive::box;
  Vec3 size{1.0F};
  /// One material per slot.
  std::vector<MaterialRef> materials;
  Model model = Model::primitive;

  static constexpr auto fields() {
    return std::tuple{field("primitive", &MeshRenderer::primitive), field("size", &MeshRenderer::size),
                      field("materials", &MeshRenderer::materials), field("model", &MeshRenderer::model)};
  }
};

/// A camera; the follow camera of the vehicle package derives its view from it.
class Camera final : public ComponentOf<Camera> {
public:
  float field_of_view = 60.0F; ///< degrees, vertical

  static constexpr auto fields() { return std::tuple{field("field_of_view", &Camera::field_of_view)}; }
};

} // namespace tav
