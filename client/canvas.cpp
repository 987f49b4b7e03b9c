/*
 * Fits the canvas by the smaller of the two window ratios; 1920x1200 gives scale 1.5 and offset
 * (0, 60).
 */
#include "client/canvas.hpp"

#include "platform/assets.hpp"

#include <algorithm>

namespace tav::client {

CanvasFit fit_canvas(float width, float height) {
  if (width <= 0.0F || height <= 0.0F) {
    return {};
  }
  const float scale = std::min(width / canvas_width, height / canvas_height);
  return {scale, Vec2{(width - canvas_width * scale) / 2.0F, (height - canvas_height * scale) / 2.0F}};
}

} // namespace tav::client
