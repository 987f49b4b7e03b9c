/*
 * Draws the layout back to front: board, roads, route, icons, arrow, then the frame, each covering
 * what came before. Positions pass through the canvas fit, while stroke widths and the corner
 * rounding are multiplied by the box's scale, so the whole map grows and shrinks together.
 */
#include "client/minimap_painter.hpp"

#include "client/sprite_painter.hpp"

#include <imgui.h>

#include <algorithm>
#include <vector>

namespace tav::client {

namespace {
constexpr float icon_size = 22.0F;  // canvas pixels
constexpr float arrow_size = 11.0F; // canvas pixels from the centre to the tip
constexpr Color waiting_cyan{0.2F, 0.85F, 1.0F, 0.95F};

ImU32 rgba(Color c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

ImVec2 window(const CanvasFit& fit, Vec2 canvas) {
  const Vec2 w = fit.to_screen(canvas);
  return {w.x, w.y};
}
} // namespace

void paint_minimap(ImDrawList& d, ImFont* font, const MinimapLayout& map, const CanvasFit& fit) {
  const SpriteBox b = sprite_box(map.rect, fit);
  // Nothing to draw in an empty box; leaving before the clip rect is pushed keeps push and pop
  // paired.
  if (b.x1 <= b.x0 || b.y1 <= b.y0) {
    return;
  }
  const float rounding = 10.0F * b.scale;
  d.AddRectFilled(ImVec2(b.x0, b.y0), ImVec2(b.x1, b.y1), rgba({0.16F, 0.3F, 0.16F, 0.85F}), rounding);
  d.PushClipRect(ImVec2(b.x0, b.y0), ImVec2(b.x1, b.y1), true);
  for (const MapRoad& road : map.roads) {
    d.AddQuadFilled(window(fit, road.corners[0]), window(fit, road.corners[1]), window(fit, road.corners[2]),
                    window(fit, road.corners[3]), rgba({0.62F, 0.62F, 0.64F, 1.0F}));
  }
  if (map.route.size() >= 2) {
    std::vector<ImVec2> line;
    line.reserve(map.route.size());
    for (const Vec2 p : map.route) {
      line.push_back(window(fit, p));
    }
    // To a passenger in the waiting stops' cyan, to a destination in its green.
    d.AddPolyline(line.data(), static_cast<int>(line.size()),
                  rgba(map.route_to_pickup ? waiting_cyan : Color{0.1F, 0.9F, 0.25F, 0.95F}), 0,
                  4.0F * b.scale);
  }
  for (const MapIcon& icon : map.markers) {
    const float half = icon_size / 2 * (icon.destination ? 1.3F : 1.0F);
    // The marker's place is the middle of the icon's bottom edge. An ordinary icon at (100, 80)
    // has half = 11 and covers x 89 to 111 and y 58 to 80.
    const SpriteBox at = sprite_box(UiRect{icon.at.x - half, icon.at.y - 2 * half, 2 * half, 2 * half}, fit);
    Color colour = icon.color;
    if (icon.waiting) {
      // Someone waits here: a cyan disc behind the pin reads from across the map.
      const ImVec2 c((at.x0 + at.x1) / 2, (at.y0 + at.y1) / 2);
      // More than half the width, so a rim shows round the sprite: an icon 22 wide gets a radius
      // of 13.64, not 11.
      const float r = (at.x1 - at.x0) * 0.62F;
      d.AddCircleFilled(c, r, rgba(waiting_cyan), 20);
      d.AddCircle(c, r, rgba({0.1F, 0.1F, 0.1F, 0.9F}), 20, 1.5F * b.scale);
    } else if (!icon.destination) {
      // A stop with nobody waiting fades, so the waiting ones stand out.
      colour.a *= 0.45F;
    }
    paint_sprite(d, font, icon.sprite, at, colour, 1.0F);
  }
  if (map.follows) {
    const Vec2 f = map.heading;
    // The heading turned a quarter: (0, -1) gives (1, 0).
    const Vec2 side{-f.y, f.x};
    const Vec2 c = map.followed;
    const ImVec2 tip = window(fit, c + f * arrow_size);
    const ImVec2 left = window(fit, c - f * (arrow_size * 0.7F) + side * (arrow_size * 0.75F));
    const ImVec2 right = window(fit, c - f * (arrow_size * 0.7F) - side * (arrow_size * 0.75F));
    // The notch lies ahead of the two rear corners, so the arrow is concave and is filled as two
    // triangles that share the edge from tip to notch. Heading (0, -1) puts the tip at y -11, the
    // notch at 3.3 and the rear corners at 7.7 from the centre.
    const ImVec2 notch = window(fit, c - f * (arrow_size * 0.3F));
    const ImU32 fill = rgba({1.0F, 0.85F, 0.1F, 1.0F});
    d.AddTriangleFilled(tip, left, notch, fill);
    d.AddTriangleFilled(tip, notch, right, fill);
    const ImVec2 outline[4] = {tip, left, notch, right};
    d.AddPolyline(outline, 4, rgba({0.1F, 0.1F, 0.1F, 1.0F}), ImDrawFlags_Closed, 1.5F * b.scale);
  }
  // Popped before the frame, or the clip would cut off any of its stroke outside the box.
  d.PopClipRect();
  d.AddRect(ImVec2(b.x0, b.y0), ImVec2(b.x1, b.y1), rgba({1.0F, 1.0F, 1.0F, 0.7F}), rounding, 0, 2 * b.scale);
}

} // namespace tav::client
