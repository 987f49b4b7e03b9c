#pragma once
// Navigation agents: figures that walk to a destination point at a fixed
// pace, in a straight line or along the pavement graph the scene gives them.
//
//   auto& walker = person.add<NavAgent>();
//   walker.speed = 1.4F;
//   walker.set_destination(taxi_side.world_position());
//   ...
//   if (walker.has_arrived()) { ... }
//
// Agents walk on the ground plane: the distances below are measured in x and
// z, and an agent keeps its own height whatever the destination's is. No
// agent has a per-frame hook of its own: one navigation pass moves every
// agent of the scene once per frame, by the frame's scaled time, after the
// per-frame steps. An agent on a hidden or disabled object does not walk
// (and keeps its destination); the game may place it anywhere meanwhile, and
// it walks on from where it stands.

#include "platform/component.hpp"
#include "platform/handle.hpp"
#include "platform/math.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

namespace tav {

/// A two-way link between two points of a NavGraph, by their indices.
struct NavLink {
  std::int32_t a = 0;
  std::int32_t b = 0;

  static constexpr auto fields() { return std::tuple{field("a", &NavLink::a), field("b", &NavLink::b)}; }
};

/// The pavements as points joined by straight links, in world space
/// (metres). A link that names a point the graph does not have is reported
/// once when the graph is created and ignored.
class NavGraph final : public ComponentOf<NavGraph> {
public:
  std::vector<Vec3> points;
  std::vector<NavLink> links;

  /// Adds a point and gives its index.
  std::int32_t add_point(Vec3 point);
  void link(std::int32_t a, std::int32_t b) { links.push_back({a, b}); }

  void on_create() override;

  static constexpr auto fields() {
    return std::tuple{field("points", &NavGraph::points), field("links", &NavGraph::links)};
  }
};

/// Walks its object towards `destination()`. With a graph, the route runs
/// from the graph point nearest the agent along the shortest chain of links
/// to the point nearest the destination, then straight to the destination;
/// when both nearest points are the same, or the graph does not join them
/// (reported once per destination), the agent walks straight. The agent
/// turns at once to face the way it walks.
class NavAgent final : public ComponentOf<NavAgent> {
public:
  float speed = 1.4F;             ///< m/s, the walking pace
  float stopping_distance = 0.0F; ///< m; the agent halts this far short of the destination
  Ref<NavGraph> graph;            ///< the pavements to keep to; none: straight lines

  /// Starts a walk to `point` (world space) from where the agent stands now,
  /// replacing any walk under way. Does not resume a stopped agent.
  void set_destination(Vec3 point);
  [[nodiscard]] Vec3 destination() const { return destination_; }
  [[nodiscard]] bool has_destination() const { return has_destination_; }
  /// Forgets the destination; the agent stands where it is.
  void clear_destination();

  /// Halts the walk where the agent stands and keeps the route; resume() goes on.
  void stop() { stopped_ = true; }
  void resume() { stopped_ = false; }

  /// Metres still to walk along the route (0 without a destination).
  [[nodiscard]] float remaining_distance() const { return remaining_; }
  /// Whether the agent stands within the stopping distance of its
  /// destination (within a millimetre, to absorb rounding).
  [[nodiscard]] bool has_arrived() const;
  /// The corners still ahead, the destination last.
  [[nodiscard]] const std::vector<Vec3>& route() const { return route_; }

  void on_create() override;

  static auto operations() {
    return std::array{Operation<NavAgent>{"stop", &NavAgent::stop},
                      Operation<NavAgent>{"resume", &NavAgent::resume},
                      Operation<NavAgent>{"clear_destination", &NavAgent::clear_destination}};
  }

  static constexpr auto fields() {
    using n = NavAgent;
    return std::tuple{field("speed", &n::speed),
                      field("stopping_distance", &n::stopping_distance),
                      field("graph", &n::graph),
                      field("destination", &n::destination_),
                      field("has_destination", &n::has_destination_),
                      field("stopped", &n::stopped_),
                      field("remaining_distance", &n::remaining_),
                      field("route", &n::route_),
                      field("next_corner", &n::next_),
                      field("route_after_next", &n::tail_),
                      field("planned", &n::planned_)};
  }

private:
  friend class NavSystem;
  Vec3 destination_{0.0F};
  bool has_destination_ = false;
  bool stopped_ = false;
  float remaining_ = 0.0F;
  std::vector<Vec3> route_; ///< corners to walk through, destination last
  std::int32_t next_ = 0;   ///< index in route_ of the corner walked towards
  float tail_ = 0.0F;       ///< metres of route_ beyond that corner
  bool planned_ = false;    ///< route_ is for destination_ (false: planned at the next pass)
};

/// Moves every navigation agent of the loaded scene. The first agent of a
/// scene creates it (Process::nav_system()); the scene's unload ends it.
/// Game code never needs it: it uses NavAgent.
class NavSystem {
public:
  NavSystem();
  NavSystem(const NavSystem&) = delete;
  NavSystem& operator=(const NavSystem&) = delete;
  ~NavSystem();

  void add(NavAgent& agent);
  /// Plans `agent`'s route to its destination from where it stands.
  void plan(NavAgent& agent);
  /// One pass: every walking agent moves `seconds` at its pace.
  void step(float seconds);
  /// Agents whose objects are gone are forgotten.
  void forget_dead();
  /// Some agent may have gained or lost its destination: the next pass looks
  /// at every agent again, not only at the ones that walked.
  void destinations_changed();
  /// Registered agents still alive (walking or not).
  [[nodiscard]] std::size_t agent_count() const;
  [[nodiscard]] bool empty() const { return agent_count() == 0; }

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

} // namespace tav
