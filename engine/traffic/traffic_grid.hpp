#pragma once
// The traffic spawner's working grid: where every car (and the player's
// vehicle) is this step, in square cells, so a car looks only at the cells
// its way ahead crosses. Rebuilt every step into arrays that keep their size.

#include "platform/traffic.hpp"

#include <cstdint>
#include <tuple>
#include <vector>

namespace tav::traffic {

/// Where a car stands on its lane, with the point and heading there: a drive
/// ends on the place the next step starts from, so each is worked out once.
/// The heading's angle, and the angle of the way the car's body faced, are
/// kept with what they were worked out from: along a straight lane the
/// direction, and a body that did not turn its rotation, stay the same to
/// the bit from step to step, and the same input gives the same angle.
struct Place {
  std::int32_t link = -1;
  float s = 0.0F;
  Vec3 point{0.0F};
  Vec3 direction{0.0F};
  Kept<Vec3, float> heading; ///< heading_of(direction)
  Kept<Quat, float> facing;  ///< physics::yaw_of of the body's rotation
};

struct Grid {
  Vec3 origin{0.0F};
  float cell = 16.0F;
  std::int32_t columns = 0;
  std::int32_t rows = 0;
  std::vector<std::int32_t> cell_start; ///< columns * rows + 1
  std::vector<std::int32_t> items;      ///< obstacle indices by cell
  std::vector<TrafficObstacle> obstacles;
  Ref<VehicleController> player;
  std::int32_t player_search = 0; ///< steps until the player's vehicle is looked for again
  // Not state: worked out again with the obstacles every step.
  float longest_half = 0.0F;            ///< the largest half-length among the obstacles
  std::vector<std::int32_t> of_car;     ///< each car's obstacle, -1 for a car without a body
  std::vector<std::int32_t> cell_of;    ///< each obstacle's cell
  std::vector<std::int32_t> cell_count; ///< per cell, zero between steps
  std::vector<std::int32_t> touched;    ///< the cells that hold an obstacle this step
  std::vector<TrafficObstacle> by_cell; ///< the obstacles in `items` order: a row of cells is one run
  std::vector<Place> placed;            ///< per car, its place as last worked out
  std::uint64_t placed_writes = 0;      ///< the host's outside writes when `placed` was last trusted

  /// Car `index`'s place at (`link`, `s`), worked out only when it moved.
  const Place& place(const RoadNetwork& network, std::size_t index, std::int32_t link, float s) {
    Place& p = placed[index];
    if (p.link != link || p.s != s) {
      p.link = link;
      p.s = s;
      p.point = network.point(link, s);
      p.direction = network.direction(link, s);
      p.heading.of(p.direction, heading_of);
    }
    return p;
  }

  static constexpr auto fields() {
    return std::tuple{field("origin", &Grid::origin),
                      field("cell", &Grid::cell),
                      field("columns", &Grid::columns),
                      field("rows", &Grid::rows),
                      field("cell_start", &Grid::cell_start),
                      field("items", &Grid::items),
                      field("obstacles", &Grid::obstacles),
                      field("player", &Grid::player),
                      field("player_search", &Grid::player_search)};
  }
};

} // namespace tav::traffic
