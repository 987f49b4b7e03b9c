#pragma once
// What a Minimap widget shows, in canvas pixels, worked out from the scene
// alone so it can be checked without a window: the town's roads (the
// footprint of every shown road object), the shown markers with their
// sprites and colours, and the followed object's place and heading. The
// destination marker (status "dropper") stays on the map's edge when it is
// off the map, so the way to it always shows, and while there is one the
// route to it along the lanes, as the town's route planner finds it (the
// planner `goto` drives by). While there is none (the taxi carries nobody)
// the route leads to the nearest stop where someone waits (status "picker"),
// which stays on the edge the same way. The map may turn with the followed
// object (Minimap::heading_up); everything here is laid out turned.

#include "platform/assets.hpp"
#include "platform/minimap.hpp"
#include "platform/world.hpp"

#include <array>
#include <string>
#include <vector>

namespace tav::client {

struct MapRoad {
  std::array<Vec2, 4> corners; ///< in order round the footprint
};

struct MapIcon {
  Vec2 at{0.0F};
  std::string sprite; ///< the marker icon's sprite name
  Color color = white;
  bool destination = false;
  bool waiting = false; ///< someone waits at the stop
};

struct MinimapLayout {
  UiRect rect;
  std::vector<MapRoad> roads;
  std::vector<MapIcon> markers;
  bool follows = false;
  Vec2 followed{0.0F};
  Vec2 heading{0.0F, -1.0F};    ///< unit, canvas axes: (0, -1) is north, up the map
  std::vector<Vec2> route;      ///< from the followed object to the destination or the nearest waiting stop
  bool route_to_pickup = false; ///< the route leads to a waiting stop, not to a destination
};

/// Lays out `map` of `world` into `out` (its vectors are reused).
void lay_out_minimap(const World& world, const Minimap& map, MinimapLayout& out);

} // namespace tav::client
