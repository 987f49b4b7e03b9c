// The AI traffic: spawning at the nodes, then one pass over every car per
// physics step. Cars are held bodies: each step the pass works out where a
// car should be at the step's end and gives its body the velocity that takes
// it there, so Box2D moves it (and anything it pushes) and contacts see how
// fast it went.

#include "engine/physics/plane.hpp"
#include "engine/traffic/traffic_grid.hpp"
#include "platform/log.hpp"
#include "platform/object.hpp"
#include "platform/physics.hpp"
#include "platform/process.hpp"
#include "platform/traffic.hpp"
#include "platform/vehicle.hpp"

#include <algorithm>
#include <cmath>

namespace tav {

namespace {

/// Steps between looks for a player's vehicle when the level has none.
constexpr std::int32_t player_search_steps = 50;
/// m a car stops short of where it would meet the taxi.
constexpr float taxi_margin = 1.0F;

Vec3 right_of(Vec3 direction) { return {direction.z, 0.0F, -direction.x}; }

using physics::yaw_of;
using physics::yaw_rotation;

// Brings an angle into -pi to pi, so a body turns the short way round: from -3.0 to 3.0 the
// difference of 6.0 becomes about -0.28.
float wrapped(float angle) {
  while (angle > pi) {
    angle -= 2.0F * pi;
  }
  while (angle < -pi) {
    angle += 2.0F * pi;
  }
  return angle;
}

} // namespace

// Sizes the grid from the crossings, spawns the cars and fills the grid once. Without a road
// network it returns before that, and the grid's zero columns make gap_in_grid answer with a clear
// road.
void TrafficSpawner::on_first_frame() {
  const RoadNetwork* network = roads.get();
  if (network == nullptr) {
    process().log().line("TrafficSpawner: no road network; the level has no traffic");
    return;
  }
  // One per crossing, by the crossing's index; `drive` looks them up by a link's ends_at or
  // crossing.
  turns.assign(network->crossings.size(), CrossingTurn{});
  Vec3 low(0.0F);
  Vec3 high(0.0F);
  for (std::size_t i = 0; i < network->crossings.size(); ++i) {
    const Vec3 c = network->crossings[i];
    // The first crossing sets both bounds; starting from the zero vector would stretch the grid to
    // the world's origin.
    low = i == 0 ? c : glm::min(low, c);
    high = i == 0 ? c : glm::max(high, c);
  }
  constexpr float margin = 40.0F;
  grid_->origin = low - Vec3(margin);
  // Crossings from x = 0 to 200 make 280 m with both margins, so 17.5 cells of 16 m, rounded up to
  // 18.
  grid_->columns =
      std::max(1, static_cast<std::int32_t>(std::ceil((high.x - low.x + 2 * margin) / grid_->cell)));
  grid_->rows =
      std::max(1, static_cast<std::int32_t>(std::ceil((high.z - low.z + 2 * margin) / grid_->cell)));
  // One entry more than there are cells, so the end of the last cell can be read like any other,
  // from the entry after it.
  grid_->cell_start.assign(static_cast<std::size_t>(grid_->columns * grid_->rows) + 1, 0);
  // Has to come before the reserves below, which go by the number of cars; their extra place is
  // for the player's vehicle.
  spawn(*network);
  // Everything a step needs, sized once: a steady step allocates nothing.
  grid_->obstacles.reserve(cars.size() + 1);
  grid_->items.reserve(cars.size() + 1);
  grid_->cell_of.reserve(cars.size() + 1);
  grid_->touched.reserve(cars.size() + 1);
  grid_->placed.reserve(cars.size() + 1);
  grid_->by_cell.reserve(cars.size() + 1);
  grid_->cell_count.assign(grid_->cell_start.size() - 1, 0);
  // Lets gap_ahead answer before the next physics step fills the grid again.
  fill_grid(*network);
}

// Puts at most one car at each node, on the nearest lane of either direction. A node is passed
// over when the chance, the car limit, an empty template or a car already standing there says so.
void TrafficSpawner::spawn(const RoadNetwork& network) {
  Random& random = process().random();
  std::size_t usable = 0;
  for (const Ref<Object>& t : car_templates) {
    usable += t.get() != nullptr ? 1 : 0;
  }
  if (usable == 0) {
    if (!nodes.empty()) {
      process().log().line("TrafficSpawner: no car templates; the level has no traffic");
    }
    return;
  }
  for (const Vec3 node : nodes) {
    // One draw per node whatever happens next, so the same seed spawns the same cars.
    const float draw = random.float_between(0.0F, 1.0F);
    // Picks among all templates, empty ones too; an empty pick leaves the node without a car. Like
    // the draws beside it, it has to stay above the `continue`s, or a skipped node would shift the
    // numbers later nodes get.
    const std::int32_t pick = random.int_between(0, static_cast<std::int32_t>(car_templates.size()) - 1);
    const float share = random.float_between(0.85F, 1.05F);
    // The first test makes a full chance certain even for a draw of exactly 1. A max_cars of zero
    // or less means no limit.
    const bool chosen = spawn_chance >= 1.0F || draw < spawn_chance;
    if (!chosen || (max_cars > 0 && static_cast<std::int32_t>(cars.size()) >= max_cars)) {
      continue;
    }
    const LanePlace place = network.nearest_lane(node, Vec3(0.0F));
    Object* source = car_templates[static_cast<std::size_t>(pick)].get();
    if (place.link < 0 || source == nullptr) {
      continue;
    }
    const float half = 0.5F * (source->get<Collider>() != nullptr ? source->get<Collider>()->size.z : 4.0F);
    // Compares places along the same lane only. With half-lengths of 2 and 2.5 and a min_gap of 2,
    // the middles have to be at least 6.5 m apart.
    const bool crowded = std::any_of(cars.begin(), cars.end(), [&](const TrafficCar& c) {
      return c.link == place.link && std::abs(c.s - place.s) < c.half_length + half + min_gap;
    });
    if (crowded) {
      continue;
    }
    Object& copy = world().instantiate(*source);
    const Vec3 at = network.point(place.link, place.s);
    // The lane gives the place on the ground, the template the height.
    copy.set_world_position({at.x, source->world_position().y, at.z});
    copy.set_world_rotation(yaw_rotation(heading_of(network.direction(place.link, place.s))));
    // Switched on explicitly, once placed and turned, so the car does not depend on whether its
    // template was active.
    copy.set_active(true);
    TrafficCar car;
    if (auto* body = copy.get<RigidBody>()) {
      // A kinematic body moves by the velocity it is given and is not pushed by contacts, so a
      // bump can't knock the car off its lane.
      body->kind = BodyKind::kinematic;
      car.body = copy.ref_to(*body);
    }
    if (auto* controller = copy.get<VehicleController>()) {
      controller->ai_driven = true;
      car.controller = copy.ref_to(*controller);
    }
    car.link = place.link;
    car.s = place.s;
    car.half_length = half;
    // With a town speed of 50 km/h, about 13.9 m/s, the shares spread the cars between about 11.8
    // and 14.6 m/s.
    car.cruise = network.town_speed_kmh / kmh_per_ms * share;
    cars.push_back(car);
    choose_through(network, cars.back());
  }
}

// Picks at random the way the car will take through the crossing ahead. It is done on entering a
// lane, because `drive` needs the choice early to brake for a turn and ask for the crossing. A car
// left with -1 stops at the end of its lane.
void TrafficSpawner::choose_through(const RoadNetwork& network, TrafficCar& car) {
  const LaneLink& lane = network.links[static_cast<std::size_t>(car.link)];
  if (lane.ends_at < 0 || lane.next_count == 0) {
    car.through = -1;
    return;
  }
  const std::int32_t k = process().random().int_between(0, lane.next_count - 1);
  car.through = network.next[static_cast<std::size_t>(lane.first_next + k)];
}

// Rebuilds the obstacles and their cells from the cars' places. It has to run before the step's
// gap queries, and `drive` relies on its of_car entries.
void TrafficSpawner::fill_grid(const RoadNetwork& network) {
  traffic::Grid& grid = *grid_;
  auto& obstacles = grid.obstacles;
  obstacles.clear();
  // A car without a body gets no obstacle; `drive` returns on the missing body before it would use
  // the -1.
  grid.of_car.assign(cars.size(), -1);
  // Keeps the places from the step before, so a standing car costs no curve work.
  grid.placed.resize(cars.size());
  if (grid.placed_writes != process().outside_writes()) {
    // A host may have changed the roads themselves.
    grid.placed_writes = process().outside_writes();
    // An empty Place has link -1, which matches no car's link, so each place is worked out afresh
    // when next asked for.
    std::fill(grid.placed.begin(), grid.placed.end(), traffic::Place{});
  }
  for (std::size_t i = 0; i < cars.size(); ++i) {
    const TrafficCar& car = cars[i];
    if (car.body.get() == nullptr) {
      continue;
    }
    grid.of_car[i] = static_cast<std::int32_t>(obstacles.size());
    obstacles.push_back(TrafficObstacle{grid.place(network, i, car.link, car.s).point, car.half_length,
                                        static_cast<std::int32_t>(i)});
  }
  // The counter runs only while there is no player's vehicle, so the scan of the world is not made
  // every step.
  if (grid_->player.get() == nullptr && --grid_->player_search <= 0) {
    grid_->player_search = player_search_steps;
    for (VehicleController* vehicle : world().find_all<VehicleController>()) {
      if (vehicle->player_controlled && !vehicle->object().is_pending_destroy()) {
        grid_->player = vehicle->object().ref_to(*vehicle);
        break;
      }
    }
  }
  if (const VehicleController* player = grid_->player.get();
      player != nullptr && player->object().active_in_hierarchy()) {
    // Carries -1 in place of a car index; gap_in_grid tells the player's vehicle from the cars by
    // it.
    obstacles.push_back(TrafficObstacle{player->object().world_position(), player_half_length, -1});
  }

  grid.longest_half = 0.0F;
  for (const TrafficObstacle& o : obstacles) {
    grid.longest_half = std::max(grid.longest_half, o.half_length);
  }

  // Counting sort into cells, touching only the cells that hold something:
  // the town's grid has thousands of cells and a few dozen cars.
  auto& start = grid.cell_start;
  const std::size_t cells = start.size() - 1;
  auto& count = grid.cell_count; // zero everywhere between steps
  if (count.size() != cells) {
    count.assign(cells, 0);
  }
  // Anything beyond the edge goes into the border cell, so no obstacle is lost.
  const auto cell_of = [&grid](Vec3 p) {
    const auto cx = std::clamp(static_cast<std::int32_t>(std::floor((p.x - grid.origin.x) / grid.cell)), 0,
                               grid.columns - 1);
    const auto cz = std::clamp(static_cast<std::int32_t>(std::floor((p.z - grid.origin.z) / grid.cell)), 0,
                               grid.rows - 1);
    return cz * grid.columns + cx;
  };
  grid.cell_of.resize(obstacles.size());
  grid.touched.clear();
  for (std::size_t i = 0; i < obstacles.size(); ++i) {
    const std::int32_t c = cell_of(obstacles[i].position);
    grid.cell_of[i] = c;
    // The first obstacle in a cell is noticed by its count still being zero, which is why the
    // counts have to be cleared again below.
    if (count[static_cast<std::size_t>(c)]++ == 0) {
      grid.touched.push_back(c);
    }
  }
  // The fill below moves only forward through the cells, so they have to come in rising order.
  std::sort(grid.touched.begin(), grid.touched.end());
  // Every cell up to a held one begins where the held ones before it end;
  // each held cell's count becomes where its next obstacle goes.
  std::int32_t running = 0;
  std::size_t next = 0;
  for (const std::int32_t c : grid.touched) {
    const auto cell = static_cast<std::size_t>(c);
    // With four cells and obstacles in cells 2, 0 and 2, cell_start becomes 0, 1, 1, 3, 3: cell 0
    // holds one, cell 1 none, cell 2 two and cell 3 none.
    std::fill(start.begin() + static_cast<std::ptrdiff_t>(next),
              start.begin() + static_cast<std::ptrdiff_t>(cell) + 1, running);
    const std::int32_t held = count[cell];
    count[cell] = running;
    running += held;
    next = cell + 1;
  }
  // The cells after the last held one are empty and all begin at the total.
  std::fill(start.begin() + static_cast<std::ptrdiff_t>(next), start.end(), running);
  grid.items.resize(obstacles.size());
  // Going in obstacle order keeps that order within a cell; the example above gives the items 1,
  // 0, 2.
  for (std::size_t i = 0; i < obstacles.size(); ++i) {
    grid.items[static_cast<std::size_t>(count[static_cast<std::size_t>(grid.cell_of[i])]++)] =
        static_cast<std::int32_t>(i);
  }
  for (const std::int32_t c : grid.touched) {
    count[static_cast<std::size_t>(c)] = 0;
  }
  grid.by_cell.resize(obstacles.size());
  for (std::size_t k = 0; k < obstacles.size(); ++k) {
    grid.by_cell[k] = obstacles[static_cast<std::size_t>(grid.items[k])];
  }
}

// Returns the free metres from the asker's front to the nearest obstacle in the corridor along
// `forward`, at most look_ahead, and below zero when the two overlap. `self` is the asking car's
// index, -1 to pass over the player's vehicle, or -2 to pass over nobody. `forward` should be unit
// length, since distances are measured by dot products with it.
float TrafficSpawner::gap_in_grid(const RoadNetwork* network, Vec3 position, Vec3 forward,
                                  float own_half_length, std::int32_t self) const {
  const traffic::Grid& grid = *grid_;
  float gap = look_ahead;
  if (grid.columns == 0 || network == nullptr) {
    return gap;
  }
  // Inside a crossing, the cars waiting at its stop lines are not in the way:
  // they wait for this one. Worked out only once a car is in the corridor.
  constexpr std::int32_t unknown = -2;
  // Kept apart from -1, which means the asker is in no crossing, so the search runs once at most.
  std::int32_t inside = unknown;
  const auto crossing_inside = [&]() {
    // A car knows its crossing from its link; any other asker is placed by distance from the
    // crossings' centres.
    if (self >= 0) {
      return network->links[static_cast<std::size_t>(cars[static_cast<std::size_t>(self)].link)].crossing;
    }
    const float half = network->crossing_half;
    for (std::size_t c = 0; c < network->crossings.size(); ++c) {
      const float dx = network->crossings[c].x - position.x;
      const float dz = network->crossings[c].z - position.z;
      // Either side alone at least `half` away puts the distance there too, rounding included.
      if (std::abs(dx) < half && std::abs(dz) < half && glm::length(Vec3(dx, 0.0F, dz)) < half) {
        return static_cast<std::int32_t>(c);
      }
    }
    return std::int32_t{-1};
  };
  const Vec3 right = right_of(forward);
  const Vec3 middle = position + forward * (0.5F * look_ahead);
  // With a look_ahead of 40 the square's middle lies 20 m ahead and reaches 24 m each way. The
  // extra 4 m take in vehicles whose middle is beyond look_ahead but whose tail is not.
  const float reach = 0.5F * look_ahead + 4.0F;
  const auto column = [&grid](float x) {
    return std::clamp(static_cast<std::int32_t>(std::floor((x - grid.origin.x) / grid.cell)), 0,
                      grid.columns - 1);
  };
  const auto row = [&grid](float z) {
    return std::clamp(static_cast<std::int32_t>(std::floor((z - grid.origin.z) / grid.cell)), 0,
                      grid.rows - 1);
  };
  std::int32_t x0 = column(middle.x - reach);
  std::int32_t x1 = column(middle.x + reach);
  std::int32_t z0 = row(middle.z - reach);
  std::int32_t z1 = row(middle.z + reach);
  // Of those cells, only the ones the corridor ahead crosses: a point d from
  // here with d.forward = a and d.right = b lies at (a forward + b right) / |forward|²,
  // so the corridor's corners bound everything the test below can accept. The
  // box needs no exact rounding: its pad is far wider than any rounding here.
  if (const float m2 = forward.x * forward.x + forward.z * forward.z; m2 > 1e-6F) {
    constexpr float pad = 1.0F; // m
    const float per_m2 = 1.0F / m2;
    const float along = (look_ahead + grid.longest_half) * per_m2;
    const float ax = along * forward.x;
    const float az = along * forward.z;
    const float wx = lane_corridor * std::abs(right.x) * per_m2 + pad;
    const float wz = lane_corridor * std::abs(right.z) * per_m2 + pad;
    const float per_cell = 1.0F / grid.cell;
    const auto near_column = [&](float x) {
      return std::clamp(static_cast<std::int32_t>(std::floor((x - grid.origin.x) * per_cell)), 0,
                        grid.columns - 1);
    };
    const auto near_row = [&](float z) {
      return std::clamp(static_cast<std::int32_t>(std::floor((z - grid.origin.z) * per_cell)), 0,
                        grid.rows - 1);
    };
    // The box can only shrink the square. If nothing is left between x0 and x1, the run below
    // starts at or after its end and no obstacle is read.
    x0 = std::max(x0, near_column(position.x + std::min(0.0F, ax) - wx));
    x1 = std::min(x1, near_column(position.x + std::max(0.0F, ax) + wx));
    z0 = std::max(z0, near_row(position.z + std::min(0.0F, az) - wz));
    z1 = std::min(z1, near_row(position.z + std::max(0.0F, az) + wz));
  }
  // The cells of a row sit next to each other in `by_cell`: one run per row.
  const std::int32_t* start = grid.cell_start.data();
  const TrafficObstacle* by_cell = grid.by_cell.data();
  for (std::int32_t z = z0; z <= z1; ++z) {
    const auto row_start = static_cast<std::size_t>(z * grid.columns);
    const std::int32_t end = start[row_start + static_cast<std::size_t>(x1) + 1];
    for (std::int32_t k = start[row_start + static_cast<std::size_t>(x0)]; k < end; ++k) {
      const TrafficObstacle& o = by_cell[k];
      if (o.car == self) {
        continue;
      }
      const Vec3 d = o.position - position;
      const float along = d.x * forward.x + d.z * forward.z;
      // Obstacles level with the asker or behind it don't count. The far limit goes by the
      // obstacle's near end, not its middle.
      if (along <= 0.0F || along > look_ahead + o.half_length) {
        continue;
      }
      if (std::abs(d.x * right.x + d.z * right.z) > lane_corridor) {
        continue;
      }
      if (o.car >= 0) {
        if (inside == unknown) {
          inside = crossing_inside();
        }
        const TrafficCar& other = cars[static_cast<std::size_t>(o.car)];
        // Skips a car that is still on a lane ending at this crossing and has not been let in.
        // Cars that hold the crossing still count, and so does the player's vehicle, which never
        // gets here.
        if (inside >= 0 && !other.holds_crossing &&
            network->links[static_cast<std::size_t>(other.link)].ends_at == inside) {
          continue;
        }
      }
      // With the middles 20 m apart and half-lengths of 2 and 2.5, the gap is 15.5 m.
      gap = std::min(gap, along - own_half_length - o.half_length);
    }
  }
  return gap;
}

// Asks as -1, so the player's own vehicle is not reported as standing in its own way.
float TrafficSpawner::gap_ahead(Vec3 position, Vec3 forward, float own_half_length) const {
  return gap_in_grid(roads.get(), position, forward, own_half_length, -1);
}

// Whether `needed` metres are free at the start of a lane. The view starts 2 m early, so the same
// 2 m are added to the need: for 6 m needed, a car with half-length 2 and its middle 10 m down the
// lane leaves a gap of 10, more than 8. A need within 2 m of look_ahead could never be met.
bool TrafficSpawner::room_on(const RoadNetwork& network, std::int32_t link, float needed) const {
  const LaneLink& lane = network.links[static_cast<std::size_t>(link)];
  const Vec3 dir = network.direction(link, 0.0F);
  // What stands on its first metres: seen from just before its start.
  const float gap = gap_in_grid(&network, lane.start - dir * 2.0F, dir, 0.0F, -2);
  return gap > needed + 2.0F;
}

// Tests a square along the world's axes around the crossing's centre. The player takes no part in
// the turns, so `drive` checks this before it lets a car in.
bool TrafficSpawner::player_inside(const RoadNetwork& network, std::int32_t crossing) const {
  const VehicleController* player = grid_->player.get();
  if (player == nullptr || !player->object().active_in_hierarchy()) {
    return false;
  }
  const Vec3 d = player->object().world_position() - network.crossings[static_cast<std::size_t>(crossing)];
  return std::abs(d.x) < network.crossing_half && std::abs(d.z) < network.crossing_half;
}

void TrafficSpawner::drive(const RoadNetwork& network, std::int32_t index, float dt) {
  TrafficCar& car = cars[static_cast<std::size_t>(index)];
  RigidBody* body = car.body.get();
  if (body == nullptr) {
    // The car is gone; whatever crossing it held is free again.
    if (car.holds_crossing) {
      const LaneLink& on = network.links[static_cast<std::size_t>(car.link)];
      turns[static_cast<std::size_t>(on.crossing >= 0 ? on.crossing : on.ends_at)].leave();
      car.holds_crossing = false;
    }
    return;
  }
  const LaneLink* link = &network.links[static_cast<std::size_t>(car.link)];
  // Where fill_grid put it this step.
  const Vec3 position =
      grid_->obstacles[static_cast<std::size_t>(grid_->of_car[static_cast<std::size_t>(index)])].position;
  const Vec3 forward = grid_->place(network, static_cast<std::size_t>(index), car.link, car.s).direction;
  const float gap = gap_in_grid(&network, position, forward, car.half_length, index);
  float target = link->turn ? std::min(car.cruise, network.turn_speed_kmh / kmh_per_ms) : car.cruise;
  target = std::min(target, std::sqrt(2.0F * deceleration * std::max(gap - min_gap, 0.0F)));
  // The taxi on the way it is about to take, straight on or not.
  const float room = room_before_player(network, car);
  target = std::min(target, std::sqrt(2.0F * deceleration * std::max(room - taxi_margin, 0.0F)));

  if (link->ends_at >= 0 && car.through >= 0) {
    const float to_line = link->length - car.s - car.half_length;
    const LaneLink& way = network.links[static_cast<std::size_t>(car.through)];
    if (way.turn) {
      const float turn_speed = network.turn_speed_kmh / kmh_per_ms;
      target = std::min(target,
                        std::sqrt(turn_speed * turn_speed + 2.0F * deceleration * std::max(to_line, 0.0F)));
    }
    // Its turn came, but the taxi drove in first: while it can still stop
    // at the line it gives the turn back and waits there like the others.
    if (car.holds_crossing && player_inside(network, link->ends_at) &&
        to_line >= car.speed * car.speed / (2.0F * deceleration)) {
      turns[static_cast<std::size_t>(link->ends_at)].leave();
      car.holds_crossing = false;
    }
    if (!car.holds_crossing && to_line < car.speed * car.speed / (2.0F * deceleration) + 4.0F) {
      CrossingTurn& turn = turns[static_cast<std::size_t>(link->ends_at)];
      const std::int32_t exit = network.next[static_cast<std::size_t>(way.first_next)];
      // Whether its exit has room is a query of the grid: asked only when the answer counts.
      std::int8_t room = -1;
      const auto has_room = [&]() {
        if (room < 0) {
          room = room_on(network, exit, 2.0F * car.half_length + min_gap) ? 1 : 0;
        }
        return room == 1;
      };
      const bool my_turn = turn.candidate < 0 || turn.candidate == index ||
                           cars[static_cast<std::size_t>(turn.candidate)].through == car.through;
      const bool clear = turn.inside == 0 || turn.way == car.through;
      if (my_turn && clear && !player_inside(network, link->ends_at) && has_room()) {
        car.holds_crossing = true;
        car.waited = 0.0F;
        turn.enter(car.through);
      } else {
        target = std::min(target, std::sqrt(2.0F * deceleration * std::max(to_line - 0.5F, 0.0F)));
        car.waited += dt;
        if (car.waited > turn.next_wait && has_room()) {
          turn.next_wait = car.waited;
          turn.next_candidate = index;
        }
      }
    }
  }

  car.speed = std::max(0.0F, std::min(car.speed + acceleration * dt, target));
  car.s += car.speed * dt;
  while (car.s >= link->length) {
    if (link->ends_at >= 0) {
      if (!car.holds_crossing || car.through < 0) {
        car.s = link->length;
        car.speed = 0.0F;
        break;
      }
      car.s -= link->length;
      car.link = car.through;
    } else {
      turns[static_cast<std::size_t>(link->crossing)].leave();
      car.holds_crossing = false;
      car.s -= link->length;
      car.link = network.next[static_cast<std::size_t>(link->first_next)];
      choose_through(network, car);
    }
    link = &network.links[static_cast<std::size_t>(car.link)];
  }

  const traffic::Place& next = grid_->place(network, static_cast<std::size_t>(index), car.link, car.s);
  const Vec3 goal = next.point;
  const Vec3 now = body->object().world_position();
  body->set_velocity(Vec3((goal.x - now.x) / dt, 0.0F, (goal.z - now.z) / dt));
  // Worked out again only when the body turned.
  const float facing = grid_->placed[static_cast<std::size_t>(index)].facing.of(
      body->object().world_rotation(), [](Quat rotation) { return yaw_of(rotation); });
  body->set_angular_velocity(wrapped(next.heading.value() - facing) / dt);
  if (VehicleController* controller = car.controller.get()) {
    controller->speed_kmh = car.speed * kmh_per_ms;
  }
}

// Fills the grid first, so every car measures gaps against the same positions, then drives the
// cars one by one.
void TrafficSpawner::on_physics_step() {
  const RoadNetwork* network = roads.get();
  if (network == nullptr || cars.empty()) {
    return;
  }
  const auto dt = static_cast<float>(Clock::physics_step);
  fill_grid(*network);
  for (std::size_t i = 0; i < cars.size(); ++i) {
    drive(*network, static_cast<std::int32_t>(i), dt);
  }
  // Bids become candidates only after all cars have driven, so whose turn it is does not change
  // during the pass. The wait goes back to -1, below any real wait, so the next step's first bid
  // always counts.
  for (CrossingTurn& turn : turns) {
    turn.candidate = turn.next_candidate;
    turn.next_candidate = -1;
    turn.next_wait = -1.0F;
  }
}

} // namespace tav
