#pragma once
// F1's overlay of the controls: a popup board like the game's own, placed on
// the canvas and scaled with the window as the panels are, each key in one
// column and what it does in the next, then how a level is won and lost.

#include "platform/look.hpp"
#include "platform/math.hpp"

struct ImDrawList;
struct ImFont;

namespace tav::client {

class HelpOverlay {
public:
  HelpOverlay();
  /// Draws the overlay on a window of `screen` pixels.
  void paint(ImDrawList& draw, ImFont* font, Vec2 screen) const;

private:
  Appearance board_;
  Appearance words_;
};

} // namespace tav::client
