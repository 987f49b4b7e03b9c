// The one pass that walks every navigation agent, and the route planning
// behind set_destination. Routes are planned when a destination is set (an
// event, not a frame), so a steady frame only walks: it reads each agent's
// place, moves it along its corners and writes the place back.

#include "platform/log.hpp"
#include "platform/nav.hpp"
#include "platform/object.hpp"
#include "platform/process.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace tav {

namespace {

float plane_distance(Vec3 a, Vec3 b) {
  const float dx = b.x - a.x;
  const float dz = b.z - a.z;
  return std::sqrt(dx * dx + dz * dz);
}

/// The turn about the up axis that faces +z towards `dir` (a unit vector in
/// the plane), from half-angle formulas: no trigonometry in the walking pass.
Quat facing(Vec3 dir) {
  const float c = std::clamp(dir.z, -1.0F, 1.0F);
  const float half_cos = std::sqrt((1.0F + c) * 0.5F);
  const float half_sin = std::copysign(std::sqrt((1.0F - c) * 0.5F), dir.x);
  return {half_cos, 0.0F, half_sin, 0.0F};
}

/// Metres along `route` from corner `from` to its end.
float route_length_after(const std::vector<Vec3>& route, std::size_t from) {
  float length = 0.0F;
  for (std::size_t i = from + 1; i < route.size(); ++i) {
    length += plane_distance(route[i - 1], route[i]);
  }
  return length;
}

std::int32_t nearest_point(const std::vector<Vec3>& points, Vec3 to) {
  std::int32_t best = 0;
  float best_distance = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < points.size(); ++i) {
    const float d = plane_distance(points[i], to);
    if (d < best_distance) { // ties keep the lower index
      best_distance = d;
      best = static_cast<std::int32_t>(i);
    }
  }
  return best;
}

bool walks(const NavAgent& agent) {
  const Object& o = agent.object();
  return agent.created() && agent.enabled() && o.active_in_hierarchy() && !o.is_pending_destroy();
}

} // namespace

struct NavSystem::Impl {
  std::vector<Ref<NavAgent>> agents; // in the order they were created
  // The agents with a destination, in the same order: a pass walks only
  // these, so figures standing at their stops cost it nothing.
  std::vector<Ref<NavAgent>> walking;
  bool rescan = true; ///< `walking` is to be found again from `agents`
  // Scratch of the shortest-path search; kept to keep its capacity.
  std::vector<std::int32_t> first_link; ///< per point, where its links start in `neighbours`
  std::vector<std::int32_t> neighbours;
  std::vector<float> cost; ///< metres from the start point
  std::vector<std::int32_t> came_from;
  std::vector<std::pair<float, std::int32_t>> open; ///< a min-heap of (estimate, point)
  std::vector<std::int32_t> chain;

  /// The points from `from` to `to` along the graph's links, into `chain`;
  /// false when no chain of links joins them.
  bool shortest_chain(const NavGraph& graph, std::int32_t from, std::int32_t to);
  /// Room for the largest search of `graph`, so planning during play never grows the scratch.
  void reserve_for(const NavGraph& graph);
};

void NavSystem::Impl::reserve_for(const NavGraph& graph) {
  const std::size_t n = graph.points.size();
  const std::size_t ends = 2 * graph.links.size();
  first_link.reserve(n + 1);
  neighbours.reserve(ends);
  cost.reserve(n);
  came_from.reserve(n);
  open.reserve(ends + 1); // one entry per link end found shorter, and the start
  chain.reserve(n + 1);
}

bool NavSystem::Impl::shortest_chain(const NavGraph& graph, std::int32_t from, std::int32_t to) {
  const auto n = static_cast<std::int32_t>(graph.points.size());
  const auto usable = [n](const NavLink& l) { return l.a >= 0 && l.a < n && l.b >= 0 && l.b < n; };
  // The links as an adjacency table, both ways.
  first_link.assign(static_cast<std::size_t>(n) + 1, 0);
  for (const NavLink& l : graph.links) {
    if (usable(l)) {
      ++first_link[static_cast<std::size_t>(l.a) + 1];
      ++first_link[static_cast<std::size_t>(l.b) + 1];
    }
  }
  for (std::size_t i = 1; i < first_link.size(); ++i) {
    first_link[i] += first_link[i - 1];
  }
  neighbours.assign(static_cast<std::size_t>(first_link.back()), 0);
  chain.assign(first_link.begin(), first_link.end() - 1); // fill positions
  for (const NavLink& l : graph.links) {
    if (usable(l)) {
      neighbours[static_cast<std::size_t>(chain[static_cast<std::size_t>(l.a)]++)] = l.b;
      neighbours[static_cast<std::size_t>(chain[static_cast<std::size_t>(l.b)]++)] = l.a;
    }
  }

  // A*: the straight distance to the goal never overestimates a walk along links.
  const auto& p = graph.points;
  const auto at = [](std::int32_t i) { return static_cast<std::size_t>(i); };
  cost.assign(at(n), std::numeric_limits<float>::infinity());
  came_from.assign(at(n), -1);
  open.clear();
  cost[at(from)] = 0.0F;
  open.emplace_back(plane_distance(p[at(from)], p[at(to)]), from);
  const auto later = std::greater<>();
  while (!open.empty()) {
    std::pop_heap(open.begin(), open.end(), later);
    const auto [estimate, here] = open.back();
    open.pop_back();
    if (here == to) {
      break;
    }
    if (estimate - plane_distance(p[at(here)], p[at(to)]) > cost[at(here)] + 1e-4F) {
      continue; // a stale entry: a shorter way here was found since
    }
    for (auto k = first_link[at(here)]; k < first_link[at(here) + 1]; ++k) {
      const std::int32_t next = neighbours[at(k)];
      const float through = cost[at(here)] + plane_distance(p[at(here)], p[at(next)]);
      if (through < cost[at(next)]) {
        cost[at(next)] = through;
        came_from[at(next)] = here;
        open.emplace_back(through + plane_distance(p[at(next)], p[at(to)]), next);
        std::push_heap(open.begin(), open.end(), later);
      }
    }
  }
  if (came_from[at(to)] < 0) {
    return false;
  }
  chain.clear();
  for (std::int32_t i = to; i >= 0; i = came_from[at(i)]) {
    chain.push_back(i);
    if (i == from) {
      break;
    }
  }
  std::reverse(chain.begin(), chain.end());
  return true;
}

NavSystem::NavSystem() : impl_(std::make_unique<Impl>()) {}
NavSystem::~NavSystem() = default;

void NavSystem::add(NavAgent& agent) {
  impl_->agents.push_back(agent.object().ref_to(agent));
  // A walk is planned when it starts, in play: the longest route (every
  // point of the graph, then the destination) gets its room now.
  const NavGraph* graph = agent.graph.get();
  agent.route_.reserve(graph == nullptr ? 1 : graph->points.size() + 1);
  if (graph != nullptr) {
    impl_->reserve_for(*graph);
  }
  impl_->rescan = true;
}

void NavSystem::destinations_changed() { impl_->rescan = true; }

void NavSystem::plan(NavAgent& agent) {
  Object& o = agent.object();
  const Vec3 from = o.world_position();
  agent.route_.clear();
  agent.next_ = 0;
  const NavGraph* graph = agent.graph.get();
  if (graph != nullptr && !graph->points.empty()) {
    const std::int32_t entry = nearest_point(graph->points, from);
    const std::int32_t exit = nearest_point(graph->points, agent.destination_);
    if (entry != exit) {
      if (impl_->shortest_chain(*graph, entry, exit)) {
        for (const std::int32_t i : impl_->chain) {
          agent.route_.push_back(graph->points[static_cast<std::size_t>(i)]);
        }
      } else {
        o.process().log().line("NavAgent: " + o.path() + " finds no way along " + graph->object().path() +
                               " to its destination; it walks straight");
      }
    }
  }
  agent.route_.push_back(agent.destination_);
  agent.planned_ = true;
  agent.tail_ = route_length_after(agent.route_, 0);
  agent.remaining_ = plane_distance(from, agent.route_.front()) + agent.tail_;
}

void NavSystem::step(float seconds) {
  bool any_dead = false;
  if (impl_->rescan) {
    impl_->rescan = false;
    impl_->walking.clear();
    impl_->walking.reserve(impl_->agents.size());
    for (const Ref<NavAgent>& ref : impl_->agents) {
      const NavAgent* agent = ref.get();
      any_dead = any_dead || agent == nullptr;
      if (agent != nullptr && agent->has_destination_) {
        impl_->walking.push_back(ref);
      }
    }
  }
  for (const Ref<NavAgent>& ref : impl_->walking) {
    NavAgent* agent = ref.get();
    if (agent == nullptr) {
      any_dead = true;
      continue;
    }
    if (!agent->has_destination_ || !walks(*agent)) {
      continue;
    }
    if (!agent->planned_) {
      plan(*agent);
    }
    if (agent->stopped_) {
      continue;
    }
    Object& o = agent->object();
    Vec3 pos = o.world_position();
    Vec3 heading{0.0F};
    float budget = std::max(agent->speed, 0.0F) * seconds;
    auto& route = agent->route_;
    if (route.empty()) {
      continue;
    }
    const auto last = static_cast<std::int32_t>(route.size()) - 1;
    while (true) {
      const Vec3 corner = route[static_cast<std::size_t>(agent->next_)];
      const bool final_corner = agent->next_ == last;
      const float d = plane_distance(pos, corner);
      const float walkable = d - (final_corner ? agent->stopping_distance : 0.0F);
      if (walkable > 0.0F) {
        if (budget <= 0.0F) {
          break;
        }
        const float taken = std::min(budget, walkable);
        heading = Vec3((corner.x - pos.x) / d, 0.0F, (corner.z - pos.z) / d);
        pos += heading * taken;
        budget -= taken;
        if (taken < walkable) {
          break; // still on the way to this corner
        }
      }
      if (final_corner) {
        break; // within the stopping distance: arrived
      }
      ++agent->next_;
      agent->tail_ -= plane_distance(corner, route[static_cast<std::size_t>(agent->next_)]);
    }
    agent->remaining_ =
        plane_distance(pos, route[static_cast<std::size_t>(agent->next_)]) + std::max(agent->tail_, 0.0F);
    if (heading != Vec3(0.0F)) {
      o.set_world_position(pos);
      o.set_world_rotation(facing(heading));
    }
  }
  if (any_dead) {
    forget_dead();
  }
}

void NavSystem::forget_dead() {
  std::erase_if(impl_->agents, [](const Ref<NavAgent>& ref) { return !ref; });
  impl_->rescan = true;
}

std::size_t NavSystem::agent_count() const {
  return static_cast<std::size_t>(
      std::count_if(impl_->agents.begin(), impl_->agents.end(),
                    [](const Ref<NavAgent>& ref) { return static_cast<bool>(ref); }));
}

} // namespace tav
