#pragma once
// Where a canvas rect falls in the window, and the one picture still drawn
// for a sprite rather than a look: the minimap's marker, a pin, or a house
// for the "home" sprite. Widgets are drawn from their looks (look_painter.hpp).

#include "client/canvas.hpp"
#include "platform/assets.hpp"

#include <string_view>

struct ImDrawList;
struct ImFont;

namespace tav::client {

struct SpriteBox {
  float x0, y0, x1, y1; ///< window pixels
  float scale;          ///< window pixels per canvas pixel, for line widths and text
};

/// Where a canvas rect falls in the window.
[[nodiscard]] SpriteBox sprite_box(const UiRect& rect, const CanvasFit& fit);
/// The box of a rect already placed on the screen, drawn at `scale`.
[[nodiscard]] SpriteBox screen_box(const UiRect& placed, float scale);

/// Draws a map marker tinted `color`: a house for the sprite named "home", a pin for any other.
void paint_sprite(ImDrawList& draw, ImFont* font, std::string_view name, const SpriteBox& box, Color color,
                  float fill);

} // namespace tav::client
