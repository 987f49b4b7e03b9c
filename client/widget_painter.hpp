#pragma once
// Every shown widget drawn with Dear ImGui where its rect on the canvas is
// placed on the screen by its anchor, in the
// order of order_widgets (platform/ui.hpp): top-level objects by layer,
// modals above all. Each widget is drawn from its look: the object's Look
// where it has one, else its image's sprite look, else the plain look of its
// kind of widget (a blank board for a button that has none, which the walk
// over the screens reports). A widget's own Text supplies the words of a
// look that shows words. The minimap and the on-screen driving controls
// have painters of their own.

#include "client/canvas.hpp"
#include "client/held_keys.hpp"
#include "client/minimap_layout.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"

#include <string_view>
#include <vector>

struct ImDrawList;
struct ImFont;

namespace tav::client {

/// What one frame drew, for the checks of the screen walk: words with the
/// window rect they cover and the rect they belong to, and bars with the
/// progress they were given against what they showed.
struct PaintRecord {
  struct Words {
    const Object* owner;
    std::string_view text;
    float x0, y0, x1, y1;                     ///< where the words were drawn
    float rect_x0, rect_y0, rect_x1, rect_y1; ///< the widget's rect
    float size;
  };
  struct Bar {
    const Object* owner;
    float given;
    float shown;
  };
  std::vector<Words> words;
  std::vector<Bar> bars;
};

/// What the painter keeps from frame to frame, so a steady frame allocates
/// nothing: the order the widgets are drawn in and the minimap's layout.
struct WidgetPaintKept {
  WidgetOrder order;
  MinimapLayout minimap;
};

/// Paints on a screen of `screen` pixels, each widget where its anchor
/// places it (platform/ui.hpp); the host gives the Input::screen it gives
/// the game, so a press lands where the widget is drawn. `keys`, when
/// given, lights the on-screen controls the keyboard holds.
void paint_widgets(const World& world, Vec2 screen, ImDrawList& draw, ImFont* font, WidgetPaintKept& kept,
                   PaintRecord* record = nullptr, const HeldKeys* keys = nullptr);

} // namespace tav::client
