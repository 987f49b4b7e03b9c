#pragma once
// The traffic package: the town's lane graph, the AI cars that drive it, the
// route planner over it and the autopilot that drives a vehicle along a route.
//
//   auto& roads = world.create("roads").add<RoadNetwork>();
//   roads.crossings = {{0, 0, 0}, {0, 0, 60}};
//   roads.roads = {{0, 1}};            // builds two lanes, one each way
//   Route r = roads.route(taxi_position, taxi_heading, stop_position, stop_heading);
//
// Traffic keeps to the right: a lane runs `lane_offset` to the right of its
// road's centre line, and a crossing joins every lane that comes in with
// every lane that goes out, except the one straight back.

#include "platform/component.hpp"
#include "platform/handle.hpp"
#include "platform/math.hpp"
// A listed Ref<T> needs T whole where its field list is read.
#include "platform/physics.hpp"
#include "platform/vehicle.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

namespace tav {

class Object;

// [SECTION] the lane graph

/// A road of the level between two crossings, by their index.
struct RoadLink {
  std::int32_t a = 0;
  std::int32_t b = 0;

  static constexpr auto fields() { return std::tuple{field("a", &RoadLink::a), field("b", &RoadLink::b)}; }
};

/// One directed piece of the lane graph: a lane between two crossings, or a
/// way through a crossing. A quadratic curve from `start` over `control` to
/// `end` (straight when `control` is halfway).
struct LaneLink {
  Vec3 start{0.0F};
  Vec3 control{0.0F};
  Vec3 end{0.0F};
  float length = 0.0F;
  std::int32_t crossing = -1; ///< a way through this crossing; -1 for a lane
  std::int32_t ends_at = -1;  ///< a lane that ends at this crossing; -1 for a way through one
  std::int32_t road = -1;     ///< the road a lane belongs to
  std::int32_t first_next = 0;
  std::int32_t next_count = 0;
  bool turn = false; ///< a way through a crossing that turns

  static constexpr auto fields() {
    using l = LaneLink;
    return std::tuple{
        field("start", &l::start),   field("control", &l::control),       field("end", &l::end),
        field("length", &l::length), field("crossing", &l::crossing),     field("ends_at", &l::ends_at),
        field("road", &l::road),     field("first_next", &l::first_next), field("next_count", &l::next_count),
        field("turn", &l::turn)};
  }
};

/// A place on the lane graph.
struct LanePlace {
  std::int32_t link = -1;
  float s = 0.0F;        ///< metres from the link's start
  float distance = 0.0F; ///< from the point asked about
};

/// A way over the lane graph: from `start_s` on the first link to `end_s` on the last.
struct Route {
  std::vector<std::int32_t> links;
  float start_s = 0.0F;
  float end_s = 0.0F;
  float length = 0.0F; ///< metres along the lanes
  [[nodiscard]] bool found() const { return !links.empty(); }
};

/// What a route search works in. Kept by a planner that plans again and
/// again, so a search on the same roads reuses its storage.
struct RouteSearch {
  struct Entry {
    float cost = 0.0F;
    std::int32_t link = -1;
  };
  std::vector<float> cost;
  std::vector<std::int32_t> came_from;
  std::vector<Entry> open; ///< a heap, the cheapest first
};

/// The roads of a level and the lanes they make. The level supplies the
/// crossings and roads; the lanes are built when it is created.
class RoadNetwork final : public ComponentOf<RoadNetwork> {
public:
  std::vector<Vec3> crossings;
  std::vector<RoadLink> roads;
  float lane_offset = 1.75F;    ///< m from the centre line to a lane's middle
  float crossing_half = 7.0F;   ///< m from a crossing's centre to where its lanes begin
  float town_speed_kmh = 30.0F; ///< what the traffic drives at on a lane
  float turn_speed_kmh = 15.0F; ///< and through a turn

  /// Built from the crossings and roads; lanes first, then the ways through crossings.
  std::vector<LaneLink> links;
  std::vector<std::int32_t> next; ///< successors of each link, `first_next` .. + `next_count`

  void build();
  void on_create() override { build(); }

  [[nodiscard]] Vec3 point(std::int32_t link, float s) const;
  /// Unit direction of travel there.
  [[nodiscard]] Vec3 direction(std::int32_t link, float s) const;
  /// The nearest place on a lane (not a crossing) whose direction is within 90
  /// degrees of `heading`; no link when there are none.
  [[nodiscard]] LanePlace nearest_lane(Vec3 position, Vec3 heading) const;
  /// The shortest way along the lanes from a place facing `heading` to the
  /// lane nearest `to` that runs along `to_heading`; not found when none leads there.
  [[nodiscard]] Route route(Vec3 from, Vec3 heading, Vec3 to, Vec3 to_heading) const;
  /// The same route written over `out`, searched in `search`: both keep
  /// their storage for the next one.
  void route_into(Route& out, RouteSearch& search, Vec3 from, Vec3 heading, Vec3 to, Vec3 to_heading) const;
  /// Straight on from a place for at least `metres`, turning only where the road ends.
  [[nodiscard]] Route straight_on(Vec3 from, Vec3 heading, float metres) const;
  /// A route as points about `spacing` metres apart, its first at the route's start.
  [[nodiscard]] std::vector<Vec3> points(const Route& route, float spacing = 2.0F) const;
  /// The same points written over `out`.
  void points_into(std::vector<Vec3>& out, const Route& route, float spacing = 2.0F) const;

  static constexpr auto fields() {
    using r = RoadNetwork;
    return std::tuple{field("crossings", &r::crossings),
                      field("roads", &r::roads),
                      field("lane_offset", &r::lane_offset),
                      field("crossing_half", &r::crossing_half),
                      field("town_speed_kmh", &r::town_speed_kmh),
                      field("turn_speed_kmh", &r::turn_speed_kmh),
                      field("links", &r::links, FieldRole::read_only),
                      field("next", &r::next, FieldRole::read_only)};
  }
};

// [SECTION] the AI traffic

/// One AI car as the traffic system moves it.
struct TrafficCar {
  Ref<RigidBody> body;
  Ref<VehicleController> controller;
  std::int32_t link = 0;
  float s = 0.0F;
  float speed = 0.0F;        ///< m/s
  float cruise = 0.0F;       ///< m/s on a lane, its own share of the town speed
  float half_length = 2.0F;  ///< m
  std::int32_t through = -1; ///< the way through the coming crossing it chose
  bool holds_crossing = false;
  float waited = 0.0F; ///< s at the stop line

  static constexpr auto fields() {
    using c = TrafficCar;
    return std::tuple{field("body", &c::body),
                      field("controller", &c::controller),
                      field("link", &c::link),
                      field("s", &c::s),
                      field("speed", &c::speed),
                      field("cruise", &c::cruise),
                      field("half_length", &c::half_length),
                      field("through", &c::through),
                      field("holds_crossing", &c::holds_crossing),
                      field("waited", &c::waited)};
  }
};

/// Who may drive through a crossing: the cars inside all take one way
/// through it, and the car that has waited longest at a stop line goes next.
struct CrossingTurn {
  std::int32_t way = -1; ///< the way through in use, while cars are inside
  std::int32_t inside = 0;
  std::int32_t candidate = -1; ///< the car whose turn it is next
  std::int32_t next_candidate = -1;
  float next_wait = -1.0F;

  void enter(std::int32_t through) {
    way = through;
    ++inside;
  }
  void leave() {
    inside = std::max(inside - 1, 0);
    way = inside == 0 ? -1 : way;
  }

  static constexpr auto fields() {
    using t = CrossingTurn;
    return std::tuple{field("way", &t::way), field("inside", &t::inside), field("candidate", &t::candidate),
                      field("next_candidate", &t::next_candidate), field("next_wait", &t::next_wait)};
  }
};

/// Half the taxi's length, as the traffic and the autopilot keep clear of it.
inline constexpr float player_half_length = 1.8F;

/// Something on the road the traffic keeps its distance from, in a grid of cells.
struct TrafficObstacle {
  Vec3 position{0.0F};
  float half_length = 2.0F;
  std::int32_t car = -1; ///< -1: the player's vehicle

  static constexpr auto fields() {
    using o = TrafficObstacle;
    return std::tuple{field("position", &o::position), field("half_length", &o::half_length),
                      field("car", &o::car)};
  }
};

namespace traffic {
struct Grid;
}

/// The traffic's working grid, the engine's own: rebuilt every step, so a
/// copy (of a template) starts with an empty one.
class TrafficGrid {
public:
  TrafficGrid();
  TrafficGrid(const TrafficGrid& other);
  TrafficGrid& operator=(const TrafficGrid& other) = delete;
  ~TrafficGrid();
  [[nodiscard]] traffic::Grid& operator*() const { return *grid_; }
  [[nodiscard]] traffic::Grid* operator->() const { return grid_.get(); }
  void visit_fields(FieldVisitor& visitor);
  void hash_fields(StateHasher& h) const;

private:
  std::unique_ptr<traffic::Grid> grid_;
};

/// Spawns AI traffic at its nodes on its first frame and then drives every
/// car, in one pass over plain arrays each physics step. The cars are held
/// bodies moved along their lanes: they never leave them, push what they
/// drive into, and take part in collisions like any body. Each keeps its
/// distance from what is ahead (the player's vehicle too), waits its turn at
/// a crossing and does not drive into one it cannot leave.
class TrafficSpawner final : public ComponentOf<TrafficSpawner> {
public:
  /// The chance, 0 to 1, that a node spawns a vehicle.
  float spawn_chance = 0.5F;
  std::int32_t max_cars = 0; ///< 0: as many as the nodes spawn
  Ref<RoadNetwork> roads;
  std::vector<Ref<Object>> car_templates;
  std::vector<Vec3> nodes; ///< where cars may start, each on the lane nearest it

  float acceleration = 2.0F;  ///< m/s²
  float deceleration = 4.5F;  ///< m/s², what it plans to brake with
  float min_gap = 2.5F;       ///< m between bumpers when standing
  float look_ahead = 30.0F;   ///< m
  float lane_corridor = 1.6F; ///< m either side of its path that counts as ahead

  std::vector<TrafficCar> cars;
  std::vector<CrossingTurn> turns;

  void on_first_frame() override;
  void on_physics_step() override;

  /// Metres of free road in front of a vehicle at `position` heading
  /// `forward` (up to `look_ahead`), counting every car; what the autopilot
  /// brakes for.
  [[nodiscard]] float gap_ahead(Vec3 position, Vec3 forward, float own_half_length) const;

  static constexpr auto fields() {
    using t = TrafficSpawner;
    constexpr FieldRole config = FieldRole::config;
    return std::tuple{field("spawn_chance", &t::spawn_chance),
                      field("max_cars", &t::max_cars),
                      field("roads", &t::roads, config),
                      field("car_templates", &t::car_templates, config),
                      field("nodes", &t::nodes),
                      field("acceleration", &t::acceleration),
                      field("deceleration", &t::deceleration),
                      field("min_gap", &t::min_gap),
                      field("look_ahead", &t::look_ahead),
                      field("lane_corridor", &t::lane_corridor),
                      field("cars", &t::cars),
                      field("turns", &t::turns),
                      field("grid", &t::grid_)};
  }

private:
  TrafficGrid grid_;

  void spawn(const RoadNetwork& network);
  void fill_grid(const RoadNetwork& network);
  [[nodiscard]] float gap_in_grid(const RoadNetwork* network, Vec3 position, Vec3 forward,
                                  float own_half_length, std::int32_t self) const;
  [[nodiscard]] bool room_on(const RoadNetwork& network, std::int32_t link, float needed) const;
  [[nodiscard]] bool player_inside(const RoadNetwork& network, std::int32_t crossing) const;
  [[nodiscard]] float room_before_player(const RoadNetwork& network, const TrafficCar& car) const;
  void choose_through(const RoadNetwork& network, TrafficCar& car);
  void drive(const RoadNetwork& network, std::int32_t index, float dt);
};

// [SECTION] the autopilot

enum class AutopilotState : std::uint8_t { driving, arrived, lost, count };
template <> struct EnumNames<AutopilotState> {
  static constexpr auto rows = std::to_array<NameRow<AutopilotState>>({
      {AutopilotState::driving, "driving"},
      {AutopilotState::arrived, "arrived"},
      {AutopilotState::lost, "lost"},
  });
  static constexpr auto names = names_of<rows>();
};

/// An AI driver for a VehicleController: follows a route at a cruising
/// speed (up to the vehicle's top speed), slows for turns and for what is
/// ahead, waits its turn at crossings as the traffic does, and stops at the
/// route's end. It sets the vehicle's inputs once a frame, before the frame's
/// physics; the player's controls must not drive the vehicle meanwhile.
class Autopilot {
public:
  Autopilot(const RoadNetwork& roads, const Route& route, float cruise_kmh);

  /// Starts over on a new route, as a new autopilot would, keeping its storage.
  void replan(const RoadNetwork& roads, const Route& route, float cruise_kmh);

  /// Sets the inputs for the coming frame. `traffic` may be nullptr. Lost
  /// when off the way, or after standing 30 s where the way asks it to move
  /// while nothing ahead moves (a kerb, or a car that waits for it in turn);
  /// a queue that creeps on, or a crossing that traffic goes through, is a wait.
  AutopilotState drive(VehicleController& vehicle, const TrafficSpawner* traffic);
  /// Holds speed without stopping at the end (cruise control on a road).
  void keep_going(bool on) { keep_going_ = on; }
  [[nodiscard]] float remaining() const;
  [[nodiscard]] float length() const { return total_; }

private:
  struct Pose;
  struct CrossingAhead {
    float along = 0.0F;         ///< metres along the route where it enters the crossing
    std::int32_t crossing = -1; ///< the crossing, also the traffic's turn there
    std::int32_t way = -1;      ///< the link it takes through it
  };
  void find_crossings(const RoadNetwork& roads, const Route& route);
  std::optional<float> place_on_path(const Pose& pose);
  [[nodiscard]] float steering(const VehicleController& vehicle, const Pose& pose, float s) const;
  [[nodiscard]] float way_speed(const VehicleController& vehicle, const Pose& pose, float s) const;
  float traffic_speed(const TrafficSpawner& traffic, const Pose& pose, float s);
  [[nodiscard]] static float stopping_speed(float braking, float metres);
  static void pedals(VehicleController& vehicle, float target, float speed, float steer);

  std::vector<Vec3> path_;
  std::vector<float> along_; ///< metres from the path's start to each point
  std::vector<CrossingAhead> crossings_;
  std::int32_t holding_for_ = -1; ///< the crossing of crossings_ it brakes for, while it does
  std::size_t progress_ = 0;
  float total_ = 0.0F;
  float cruise_ = 0.0F; ///< m/s
  bool keep_going_ = false;
  float still_for_ = 0.0F;          ///< s without moving while it should
  float queue_gap_ = -1.0F;         ///< the gap ahead when the wait began
  std::int32_t queue_crossing_ = 0; ///< what the next crossing held then (its cars and their way)
};

} // namespace tav
