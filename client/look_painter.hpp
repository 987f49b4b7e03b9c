#pragma once
// A widget drawn from its look: by its kind, with its words and icon in the
// game font, in its role's colours from the theme. What was drawn is handed
// back, so the walk over the screens can check words against their rects and
// bars against their progress.

#include "client/sprite_painter.hpp"
#include "platform/look.hpp"

#include <string_view>

struct ImDrawList;
struct ImFont;

namespace tav::client {

/// Words are never drawn smaller than this many canvas pixels (14 px at 720 lines).
inline constexpr float least_text_size = 14.0F;

struct LookPaint {
  const Appearance* look = nullptr;
  std::string_view words; ///< the widget's own text, or the look's
  float text_size = 28.0F; ///< canvas pixels
  Color text_color{1.0F, 1.0F, 1.0F, 1.0F}; ///< for a label's words
  float progress = 1.0F;   ///< 0 to 1: a bar's fill, a gauge's needle, a slider's knob, a switch's state
  Color tint{1.0F, 1.0F, 1.0F, 1.0F};
  bool disabled = false;
};

struct Painted {
  bool words = false; ///< words were drawn, at `text_min`..`text_max` (window pixels)
  float text_x0 = 0, text_y0 = 0, text_x1 = 0, text_y1 = 0;
  float text_size = 0.0F; ///< window pixels
  bool bar = false;       ///< a bar, a gauge or a slider: `shown` of it is filled
  float shown = 0.0F;
};

Painted paint_look(ImDrawList& draw, ImFont* font, const LookPaint& paint, const SpriteBox& box);

} // namespace tav::client
