#pragma once
// The 1280x720 reference canvas inside a window of any size: scaled to fit
// and centred, with bars on the sides or at the top and bottom.

#include "platform/math.hpp"

namespace tav::client {

struct CanvasFit {
  float scale = 1.0F; ///< window pixels per canvas pixel
  Vec2 offset{0.0F};  ///< window position of the canvas's top left corner

  /// A window position (pixels, origin top left) on the canvas.
  [[nodiscard]] Vec2 to_canvas(Vec2 window) const { return (window - offset) / scale; }
  /// A canvas position in the window.
  [[nodiscard]] Vec2 to_window(Vec2 canvas) const { return canvas * scale + offset; }
};

/// How the canvas fits a window of `width` by `height` pixels; a window of no
/// size keeps scale 1 so nothing divides by zero.
[[nodiscard]] CanvasFit fit_canvas(float width, float height);

} // namespace tav::client
