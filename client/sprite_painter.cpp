/*
 * Places canvas rects in window pixels and draws map markers into an ImGui draw list from filled
 * circles, triangles and rectangles, each sized as a share of the box.
 */
#include "client/sprite_painter.hpp"

#include <imgui.h>

#include <algorithm>

namespace tav::client {

namespace {
ImU32 rgba(Color c) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, std::clamp(c.a, 0.0F, 1.0F)));
}
} // namespace

SpriteBox sprite_box(const UiRect& r, const CanvasFit& fit) {
  const Vec2 a = fit.to_screen({r.x, r.y});
  const Vec2 b = fit.to_screen({r.x + r.w, r.y + r.h});
  return {a.x, a.y, b.x, b.y, fit.scale};
}

// The rect is not multiplied by scale, which is only carried along in the box.
SpriteBox screen_box(const UiRect& r, float scale) { return {r.x, r.y, r.x + r.w, r.y + r.h, scale}; }

void paint_sprite(ImDrawList& d, ImFont* /*font*/, std::string_view name, const SpriteBox& b, Color color,
                  float /*fill*/) {
  const float w = b.x1 - b.x0;
  const float h = b.y1 - b.y0;
  if (w <= 0 || h <= 0) {
    return;
  }
  const ImVec2 centre(b.x0 + w / 2, b.y0 + h / 2);
  const float r = std::min(w, h) / 2;
  const ImU32 col = rgba(color);
  if (name == "home") {
    d.AddTriangleFilled(ImVec2(centre.x, b.y0 + h * 0.1F), ImVec2(b.x0 + w * 0.08F, centre.y),
                        ImVec2(b.x1 - w * 0.08F, centre.y), col);
    d.AddRectFilled(ImVec2(b.x0 + w * 0.2F, centre.y), ImVec2(b.x1 - w * 0.2F, b.y1 - h * 0.08F), col);
    return;
  }
  // In a 20 by 20 box r is 10, so the pin's head has radius 6, centred 2.5 above the middle, and
  // its tip touches the bottom edge.
  d.AddCircleFilled(ImVec2(centre.x, centre.y - r * 0.25F), r * 0.6F, col, 24);
  d.AddTriangleFilled(ImVec2(centre.x - r * 0.5F, centre.y), ImVec2(centre.x + r * 0.5F, centre.y),
                      ImVec2(centre.x, b.y1), col);
  // Drawn last to lie over the head, and white whatever the tint.
  d.AddCircleFilled(ImVec2(centre.x, centre.y - r * 0.25F), r * 0.25F, rgba({1, 1, 1, 1}), 16);
}

} // namespace tav::client
