#pragma once
// The showroom's orbit camera: the player's drag turns it around the
// vehicle, and when nobody drags it turns by itself. The pitch stays between
// its limits.

#include "platform/component.hpp"
#include "platform/handle.hpp"
#include "platform/math.hpp"

#include <tuple>

namespace tav::game {

class DragMenuScript final : public ComponentOf<DragMenuScript> {
public:
  static constexpr float touch_factor = 0.008F; ///< per pixel a finger moved
  static constexpr float mouse_factor = 0.02F;  ///< per unit of the mouse axes

  Ref<Object> target;         ///< what the camera orbits
  float distance = 10.0F;     ///< orbit radius, metres
  float xSpeed = 250.0F;      ///< horizontal turn factor
  float ySpeed = 120.0F;      ///< vertical turn factor
  float yMinLimit = -20.0F;   ///< lowest pitch, degrees
  float yMaxLimit = 80.0F;    ///< highest pitch, degrees
  float rotationSpeed = 0.0F; ///< turn factor when nobody drags
  float x = 0.0F;             ///< yaw around the target, degrees
  float y = 0.0F;             ///< pitch, degrees
  Vec3 rotation{0.0F};        ///< the last computed rotation, Euler degrees
  Vec3 position{0.0F};        ///< the last computed position

  static constexpr auto fields() {
    using d = DragMenuScript;
    return std::tuple{field("target", &d::target, FieldRole::config),
                      field("distance", &d::distance),
                      field("xSpeed", &d::xSpeed),
                      field("ySpeed", &d::ySpeed),
                      field("yMinLimit", &d::yMinLimit),
                      field("yMaxLimit", &d::yMaxLimit),
                      field("rotationSpeed", &d::rotationSpeed),
                      field("x", &d::x),
                      field("y", &d::y),
                      field("rotation", &d::rotation),
                      field("position", &d::position)};
  }

  void on_first_frame() override;
  void on_frame() override;
  void on_after_frame() override;

  /// Brings an angle past a full turn back by one turn, then clamps it.
  [[nodiscard]] static float ClampAngle(float angle, float min, float max);

private:
  void place();
};

} // namespace tav::game
