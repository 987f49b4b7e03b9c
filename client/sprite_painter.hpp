#pragma once
// Sprites drawn from their names: the game names a sprite and the client
// draws a picture for it, so no image files ship. Names are matched by the
// word they contain: star, lock, face (happy, sad, angry), home, indicator
// or pin, on/off, arrow (left, right, up, down), tilt, gauge (fuel, speed),
// bar or fill, clock or timer, pause; a panel (complete, failed, loading,
// menu and any other name) is a rounded board with its name as a caption.

#include "platform/assets.hpp"

#include <string_view>

struct ImDrawList;
struct ImFont;
struct ImVec2;

namespace tav::client {

struct SpriteBox {
  float x0, y0, x1, y1; ///< window pixels
  float scale;          ///< window pixels per canvas pixel, for line widths and text
};

/// Draws sprite `name` tinted `color`, `fill` (0 to 1) of it for bars and gauges.
void paint_sprite(ImDrawList& draw, ImFont* font, std::string_view name, const SpriteBox& box, Color color,
                  float fill);

} // namespace tav::client
