#pragma once
// Shared assets and layout values that components hold as fields: materials
// and sprites (compared by identity; a renderer draws them by name and
// colour) and the rects of widgets on the 1280x720 reference canvas.

#include "platform/look.hpp"
#include "platform/math.hpp"

#include <memory>
#include <string>

namespace tav {

struct Material {
  std::string name;
  Color color;
};
using MaterialRef = std::shared_ptr<const Material>;

inline MaterialRef make_material(std::string name, Color color) {
  return std::make_shared<const Material>(Material{std::move(name), color});
}

struct Sprite {
  std::string name;
  Color tint;
  Appearance look; ///< what the client draws; the name is only for people reading a scene
};
using SpriteRef = std::shared_ptr<const Sprite>;

inline SpriteRef make_sprite(std::string name, Color tint = white) {
  return std::make_shared<const Sprite>(Sprite{std::move(name), tint, {}});
}

inline SpriteRef make_sprite(std::string name, Appearance look, Color tint = white) {
  return std::make_shared<const Sprite>(Sprite{std::move(name), tint, std::move(look)});
}

inline constexpr float canvas_width = 1280.0F;
inline constexpr float canvas_height = 720.0F;

/// A widget's place on the reference canvas: origin top left, y down.
struct UiRect {
  float x = 0.0F;
  float y = 0.0F;
  float w = 0.0F;
  float h = 0.0F;

  /// Whether `p` (canvas pixels) lies on the rect, its edges included.
  [[nodiscard]] bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

} // namespace tav
