#include "platform/object.hpp"
#include "platform/process.hpp"
#include "platform/ui.hpp"

#include <algorithm>

namespace tav {

namespace {
// The narrowest share of the canvas a screen shows at the height's scale:
// that of a 4:3 screen. Narrower screens scale by their width instead.
constexpr float narrowest_width = canvas_height * 4.0F / 3.0F;

enum class Hold : std::uint8_t { start, middle, end };

/// How an anchor holds the canvas across and down the screen. A backdrop
/// (`fill`) is placed centred first and then stretched by place().
struct Holds {
  Hold across = Hold::middle;
  Hold down = Hold::middle;
};

Holds holds_of(Anchor anchor) {
  switch (anchor) {
  case Anchor::top:
    return {Hold::middle, Hold::start};
  case Anchor::bottom:
    return {Hold::middle, Hold::end};
  case Anchor::left:
    return {Hold::start, Hold::middle};
  case Anchor::right:
    return {Hold::end, Hold::middle};
  case Anchor::top_left:
    return {Hold::start, Hold::start};
  case Anchor::top_right:
    return {Hold::end, Hold::start};
  case Anchor::bottom_left:
    return {Hold::start, Hold::end};
  case Anchor::bottom_right:
    return {Hold::end, Hold::end};
  default:
    return {};
  }
}

/// How far down (canvas units) the banners push the widgets held to `anchor`.
float strip_over(Anchor anchor, const TopStrips& strips) {
  switch (anchor) {
  case Anchor::top_left:
    return strips.left;
  case Anchor::top:
    return strips.middle;
  case Anchor::top_right:
    return strips.right;
  default:
    return 0.0F;
  }
}

/// The screen position of the canvas's first edge along one axis.
float offset_along(Hold hold, float screen, float canvas, float scale) {
  switch (hold) {
  case Hold::start:
    return 0.0F;
  case Hold::end:
    return screen - canvas * scale;
  default:
    return (screen - canvas * scale) / 2.0F;
  }
}
} // namespace

float ui_scale(Vec2 screen) {
  if (screen.x <= 0.0F || screen.y <= 0.0F) {
    return 1.0F;
  }
  return std::min(screen.y / canvas_height, screen.x / narrowest_width);
}

Placement placement(Anchor anchor, Vec2 screen, const TopStrips& strips) {
  const float scale = ui_scale(screen);
  if (screen.x <= 0.0F || screen.y <= 0.0F) {
    return {scale, Vec2{0.0F}};
  }
  const Holds holds = holds_of(anchor);
  return {scale, Vec2{offset_along(holds.across, screen.x, canvas_width, scale),
                      offset_along(holds.down, screen.y, canvas_height, scale) +
                          strip_over(anchor, strips) * scale}};
}

UiRect place(const UiRect& rect, Anchor anchor, Vec2 screen, const TopStrips& strips) {
  const Placement at = placement(anchor, screen, strips);
  const Vec2 a = at.to_screen({rect.x, rect.y});
  const Vec2 b = at.to_screen({rect.x + rect.w, rect.y + rect.h});
  UiRect placed{a.x, a.y, b.x - a.x, b.y - a.y};
  if (anchor == Anchor::fill && screen.x > 0.0F && screen.y > 0.0F) {
    // Each edge as far from the screen's edge as on the canvas, at the scale.
    const float s = at.scale;
    placed.x = rect.x * s;
    placed.y = rect.y * s;
    placed.w = screen.x - (canvas_width - rect.x - rect.w) * s - placed.x;
    placed.h = screen.y - (canvas_height - rect.y - rect.h) * s - placed.y;
  }
  return placed;
}

Anchor anchor_of(const Object& object) {
  for (const Object* at = &object; at != nullptr; at = at->parent()) {
    if (const Look* look = at->get<Look>(); look != nullptr && look->anchor != Anchor::inherit) {
      // A backdrop stretches alone: what stands on it keeps its shape, centred.
      return look->anchor == Anchor::fill && at != &object ? Anchor::centre : look->anchor;
    }
  }
  return Anchor::centre;
}

const TopStrips& top_strips_of(const Object& object) { return object.world().process().input().top_strips; }

UiRect placed_rect(const Object& object, const UiRect& rect, Vec2 screen) {
  return place(rect, anchor_of(object), screen, top_strips_of(object));
}

} // namespace tav
