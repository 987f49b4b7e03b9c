#pragma once
// Every shown widget model drawn with Dear ImGui at its rect on the canvas,
// in the order widget_hits.hpp walks them (a later one on top): buttons as
// boards (greyed while not interactable), images as their sprite, sliders,
// toggles, then labels in their colour and size.

#include "client/canvas.hpp"
#include "platform/world.hpp"

struct ImDrawList;
struct ImFont;

namespace tav::client {

void paint_widgets(const World& world, const CanvasFit& fit, ImDrawList& draw, ImFont* font);

} // namespace tav::client
