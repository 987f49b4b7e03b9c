#pragma once
// A laid-out minimap drawn with Dear ImGui, clipped to its rect: a dark
// board, the roads in grey, the route as a green line, the marker icons as
// their sprites and the followed vehicle as an arrow along its heading.

#include "client/canvas.hpp"
#include "client/minimap_layout.hpp"

struct ImDrawList;
struct ImFont;

namespace tav::client {

void paint_minimap(ImDrawList& draw, ImFont* font, const MinimapLayout& map, const CanvasFit& fit);

} // namespace tav::client
