// The lane graph and the route planner over it.

#include "platform/traffic.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <utility>

namespace tav {

namespace {

// A vector too short to have a direction, such as that between two coinciding points, becomes +z
// instead of a division by nearly zero.
Vec3 unit(Vec3 v) {
  const float length = glm::length(v);
  return length > 1e-6F ? v / length : Vec3(0.0F, 0.0F, 1.0F);
}

/// To the right of a direction of travel on the ground, as the vehicles see it.
Vec3 right_of(Vec3 direction) { return {direction.z, 0.0F, -direction.x}; }

// The cross product on the ground: for unit vectors, the sine of the angle between them. It is
// negative when b points to the right of a, so (0,0,1) with (1,0,0) gives -1.
float cross2(Vec3 a, Vec3 b) { return a.x * b.z - a.z * b.x; }

// A quadratic Bézier curve. With the control point halfway between the ends it is a straight line
// run at an even pace, which is how lanes share this code with turns.
Vec3 curve(const LaneLink& l, float t) {
  const float u = 1.0F - t;
  return u * u * l.start + 2.0F * u * t * l.control + t * t * l.end;
}

// Adds up twelve chords, so a bent link comes out slightly shorter than its true arc.
float curve_length(const LaneLink& l) {
  constexpr int pieces = 12;
  float length = 0.0F;
  Vec3 last = l.start;
  for (int i = 1; i <= pieces; ++i) {
    const Vec3 p = curve(l, static_cast<float>(i) / pieces);
    length += glm::length(p - last);
    last = p;
  }
  return length;
}

} // namespace

void RoadNetwork::build() {
  links.clear();
  next.clear();
  const auto crossing_count = static_cast<std::int32_t>(crossings.size());
  std::vector<std::int32_t> starts_at; // the crossing each lane leaves from
  for (std::size_t r = 0; r < roads.size(); ++r) {
    const RoadLink& road = roads[r];
    if (road.a < 0 || road.b < 0 || road.a >= crossing_count || road.b >= crossing_count ||
        road.a == road.b) {
      continue; // a road to nowhere makes no lanes
    }
    const Vec3 a = flat(crossings[static_cast<std::size_t>(road.a)]);
    const Vec3 b = flat(crossings[static_cast<std::size_t>(road.b)]);
    const Vec3 along = unit(b - a);
    for (const bool forward : {true, false}) {
      const Vec3 dir = forward ? along : -along;
      const Vec3 from = forward ? a : b;
      const Vec3 to = forward ? b : a;
      LaneLink lane;
      lane.start = from + dir * crossing_half + right_of(dir) * lane_offset;
      lane.end = to - dir * crossing_half + right_of(dir) * lane_offset;
      lane.control = 0.5F * (lane.start + lane.end);
      lane.length = glm::length(lane.end - lane.start);
      lane.ends_at = forward ? road.b : road.a;
      lane.road = static_cast<std::int32_t>(r);
      links.push_back(lane);
      starts_at.push_back(forward ? road.a : road.b);
    }
  }

  // The lanes leaving each crossing, in lane order: leaving[first_leaving[k]
  // .. first_leaving[k + 1]) leave crossing k (a counting sort, so a load
  // grows with the lanes, not with their square).
  const std::size_t lanes = links.size();
  std::vector<std::size_t> first_leaving(crossings.size() + 1, 0);
  for (const std::int32_t k : starts_at) {
    ++first_leaving[static_cast<std::size_t>(k) + 1];
  }
  for (std::size_t k = 1; k < first_leaving.size(); ++k) {
    first_leaving[k] += first_leaving[k - 1];
  }
  std::vector<std::size_t> leaving(lanes);
  {
    std::vector<std::size_t> fill(first_leaving.begin(), first_leaving.end() - 1);
    for (std::size_t out = 0; out < lanes; ++out) {
      leaving[fill[static_cast<std::size_t>(starts_at[out])]++] = out;
    }
  }

  // Every way through each crossing: from each lane ending there to each
  // lane leaving it, except straight back, unless that is the only way on.
  std::vector<std::vector<std::int32_t>> ways(lanes);
  std::vector<std::int32_t> exit_of; // per way through, the lane it leads to
  std::vector<std::size_t> outs;
  for (std::size_t in = 0; in < lanes; ++in) {
    const auto k = static_cast<std::size_t>(links[in].ends_at);
    const auto first = leaving.begin() + static_cast<std::ptrdiff_t>(first_leaving[k]);
    const auto last = leaving.begin() + static_cast<std::ptrdiff_t>(first_leaving[k + 1]);
    outs.clear();
    std::copy_if(first, last, std::back_inserter(outs),
                 [&](std::size_t out) { return links[out].road != links[in].road; });
    if (outs.empty()) {
      outs.assign(first, last);
    }
    for (const std::size_t out : outs) {
      const LaneLink& from = links[in];
      const LaneLink& to = links[out];
      LaneLink way;
      way.start = from.end;
      way.end = to.start;
      way.crossing = from.ends_at;
      const Vec3 d_in = unit(from.end - from.start);
      const Vec3 d_out = unit(to.end - to.start);
      const float sine = cross2(d_in, d_out);
      way.turn = std::abs(sine) > 0.2F;
      way.control = 0.5F * (way.start + way.end);
      if (way.turn) {
        // Where the lane coming in meets the lane going out.
        const float t = cross2(to.start - from.end, d_out) / sine;
        way.control = from.end + d_in * t;
      }
      way.length = curve_length(way);
      ways[in].push_back(static_cast<std::int32_t>(links.size()));
      exit_of.push_back(static_cast<std::int32_t>(out));
      links.push_back(way);
    }
  }
  for (std::size_t i = 0; i < links.size(); ++i) {
    LaneLink& l = links[i];
    l.first_next = static_cast<std::int32_t>(next.size());
    if (i < lanes) {
      next.insert(next.end(), ways[i].begin(), ways[i].end());
    } else {
      next.push_back(exit_of[i - lanes]);
    }
    l.next_count = static_cast<std::int32_t>(next.size()) - l.first_next;
  }
}

// Takes s in metres and clamps it to the link, so a place past the end gives the end point. On a
// bend s maps to the curve's parameter in proportion, and equal steps of s are not exactly equal
// distances.
Vec3 RoadNetwork::point(std::int32_t link, float s) const {
  const LaneLink& l = links[static_cast<std::size_t>(link)];
  return curve(l, l.length > 0.0F ? std::clamp(s / l.length, 0.0F, 1.0F) : 0.0F);
}

// The curve's derivative at the same parameter `point` uses, made unit length, so the two agree
// about a place.
Vec3 RoadNetwork::direction(std::int32_t link, float s) const {
  const LaneLink& l = links[static_cast<std::size_t>(link)];
  const float t = l.length > 0.0F ? std::clamp(s / l.length, 0.0F, 1.0F) : 0.0F;
  return unit(2.0F * (1.0F - t) * (l.control - l.start) + 2.0F * t * (l.end - l.control));
}

LanePlace RoadNetwork::nearest_lane(Vec3 position, Vec3 heading) const {
  constexpr float box_pad = 0.1F; // m
  LanePlace best;
  best.distance = std::numeric_limits<float>::max();
  const Vec3 p = flat(position);
  const bool any_way = glm::length(flat(heading)) < 1e-6F;
  for (std::size_t i = 0; i < links.size(); ++i) {
    const LaneLink& l = links[i];
    if (l.crossing >= 0) {
      continue;
    }
    // A lane's box, padded, lies at least the pad nearer than the lane itself
    // (far more than the rounding of the distance below): a lane whose box is
    // no nearer than the best so far cannot beat it, and costs no root.
    const Vec3 low = glm::min(l.start, l.end) - Vec3(box_pad);
    const Vec3 high = glm::max(l.start, l.end) + Vec3(box_pad);
    const Vec3 outside = glm::max(glm::max(low - p, p - high), Vec3(0.0F));
    if (glm::dot(outside, outside) >= best.distance * best.distance) {
      continue;
    }
    const Vec3 dir = unit(l.end - l.start);
    if (!any_way && glm::dot(dir, flat(heading)) <= 0.0F) {
      continue;
    }
    const float s = std::clamp(glm::dot(p - l.start, dir), 0.0F, l.length);
    const float distance = glm::length(p - (l.start + dir * s));
    if (distance < best.distance) {
      best = LanePlace{static_cast<std::int32_t>(i), s, distance};
    }
  }
  return best;
}

Route RoadNetwork::route(Vec3 from, Vec3 heading, Vec3 to, Vec3 to_heading) const {
  Route result;
  RouteSearch search;
  route_into(result, search, from, heading, to, to_heading);
  return result;
}

// Finds the shortest way by length between the lanes nearest to both places. When either lane is
// missing or the goal can't be reached, `links` stays empty and `length` zero, though start_s and
// end_s may already be set: test `links` for failure.
void RoadNetwork::route_into(Route& out, RouteSearch& search, Vec3 from, Vec3 heading, Vec3 to,
                             Vec3 to_heading) const {
  // Room for the longest way there can be (a shortest way takes a link at
  // most once, its first again at its end), so a planner that keeps `out`
  // never grows it again.
  out.links.clear();
  out.links.reserve(links.size() + 1);
  out.start_s = 0.0F;
  out.end_s = 0.0F;
  out.length = 0.0F;
  const LanePlace start = nearest_lane(from, heading);
  const LanePlace goal = nearest_lane(to, to_heading);
  if (start.link < 0 || goal.link < 0) {
    return;
  }
  out.start_s = start.s;
  out.end_s = goal.s;
  if (start.link == goal.link && goal.s >= start.s) {
    out.links.push_back(start.link);
    out.length = goal.s - start.s;
    return;
  }
  // Dijkstra over links; a link's cost is reaching its start. The open list
  // is a heap kept as std::priority_queue keeps one, so ties pop alike.
  const std::size_t n = links.size();
  constexpr float unreached = std::numeric_limits<float>::max();
  std::vector<float>& cost = search.cost;
  std::vector<std::int32_t>& came_from = search.came_from;
  std::vector<RouteSearch::Entry>& open = search.open;
  cost.assign(n, unreached);
  came_from.assign(n, -1);
  open.clear();
  // Each entry follows an edge taken once from a link expanded once; the
  // start's own edges may be taken twice.
  open.reserve(next.size() + links.size());
  // The same order as std::greater over (cost, link) pairs: the cheapest on top.
  const auto later = [](const RouteSearch::Entry& a, const RouteSearch::Entry& b) {
    return a.cost > b.cost || (a.cost == b.cost && a.link > b.link);
  };
  const auto push = [&](float c, std::int32_t link) {
    open.push_back({c, link});
    std::push_heap(open.begin(), open.end(), later);
  };
  // The start lane is expanded by hand, because only the rest of it is driven. On a lane of 84 m,
  // starting at 50, its successors cost 34.
  const LaneLink& first = links[static_cast<std::size_t>(start.link)];
  for (std::int32_t k = 0; k < first.next_count; ++k) {
    const std::int32_t succ = next[static_cast<std::size_t>(first.first_next + k)];
    const float c = first.length - start.s;
    if (c < cost[static_cast<std::size_t>(succ)]) {
      cost[static_cast<std::size_t>(succ)] = c;
      came_from[static_cast<std::size_t>(succ)] = start.link;
      push(c, succ);
    }
  }
  while (!open.empty()) {
    std::pop_heap(open.begin(), open.end(), later);
    const auto [c, link] = open.back();
    open.pop_back();
    const auto li = static_cast<std::size_t>(link);
    // Costs are not lowered inside the heap; a cheaper entry is pushed beside the old one, and the
    // dearer one is dropped here when it surfaces.
    if (c > cost[li]) {
      continue;
    }
    // Lengths are never negative, so nothing still open can make the goal cheaper once it is on
    // top.
    if (link == goal.link) {
      break;
    }
    const LaneLink& l = links[li];
    for (std::int32_t k = 0; k < l.next_count; ++k) {
      const std::int32_t succ = next[static_cast<std::size_t>(l.first_next + k)];
      const float through = c + l.length;
      if (through < cost[static_cast<std::size_t>(succ)]) {
        cost[static_cast<std::size_t>(succ)] = through;
        came_from[static_cast<std::size_t>(succ)] = link;
        push(through, succ);
      }
    }
  }
  const auto gi = static_cast<std::size_t>(goal.link);
  if (cost[gi] == unreached) {
    return;
  }
  for (std::int32_t at = goal.link; at != start.link; at = came_from[static_cast<std::size_t>(at)]) {
    out.links.push_back(at);
  }
  out.links.push_back(start.link);
  std::reverse(out.links.begin(), out.links.end());
  // The cost reaches only the goal lane's start. With 34 m left of the first lane, a way of 16 m
  // and a goal 10 m along its lane, the length is 60.
  out.length = cost[gi] + goal.s;
}

// Follows the graph greedily, at each link taking the successor that bends least from the current
// heading. It ends with a whole link, so it may run past `metres`: with 34 m left, a way of 16 and
// a lane of 84, asking for 100 gives 134.
Route RoadNetwork::straight_on(Vec3 from, Vec3 heading, float metres) const {
  Route result;
  const LanePlace start = nearest_lane(from, heading);
  if (start.link < 0) {
    return result;
  }
  result.links = {start.link};
  result.start_s = start.s;
  float length = links[static_cast<std::size_t>(start.link)].length - start.s;
  // Bounded: a graph with a loop of zero length would otherwise never end.
  for (int guard = 0; length < metres && guard < 100000; ++guard) {
    const LaneLink& last = links[static_cast<std::size_t>(result.links.back())];
    if (last.next_count == 0) {
      break;
    }
    // End minus control point is the heading at the end of the link, for bends as well as straight
    // lanes.
    const Vec3 dir = unit(last.end - last.control);
    std::int32_t best = -1;
    float straightest = -2.0F;
    for (std::int32_t k = 0; k < last.next_count; ++k) {
      const std::int32_t succ = next[static_cast<std::size_t>(last.first_next + k)];
      const LaneLink& s = links[static_cast<std::size_t>(succ)];
      const float along = glm::dot(dir, unit(s.end - s.control));
      // The margin keeps rounding from deciding between equal choices: the earlier successor
      // stays. Starting at -2, below any dot product of unit vectors, makes the first one always
      // count.
      if (along > straightest + 1e-4F) {
        straightest = along;
        best = succ;
      }
    }
    result.links.push_back(best);
    length += links[static_cast<std::size_t>(best)].length;
  }
  result.end_s = links[static_cast<std::size_t>(result.links.back())].length;
  result.length = length;
  return result;
}

std::vector<Vec3> RoadNetwork::points(const Route& route, float spacing) const {
  std::vector<Vec3> out;
  points_into(out, route, spacing);
  return out;
}

// Samples the route at even steps within each link, no further apart than `spacing` in s. A span
// of 25 with a spacing of 10 gives three pieces of about 8.3. An empty route gives no points.
void RoadNetwork::points_into(std::vector<Vec3>& out, const Route& route, float spacing) const {
  out.clear();
  spacing = std::max(spacing, 0.1F);
  for (std::size_t i = 0; i < route.links.size(); ++i) {
    const std::int32_t link = route.links[i];
    const float length = links[static_cast<std::size_t>(link)].length;
    // Only the first link is entered partway and only the last one left partway; a route of one
    // link takes both limits.
    const float from = i == 0 ? route.start_s : 0.0F;
    const float to = i + 1 == route.links.size() ? route.end_s : length;
    const float span = std::max(to - from, 0.0F);
    const int pieces = std::max(1, static_cast<int>(std::ceil(span / spacing)));
    // Later links skip their first point, which is the last point of the link before.
    for (int k = out.empty() ? 0 : 1; k <= pieces; ++k) {
      out.push_back(point(link, from + span * static_cast<float>(k) / static_cast<float>(pieces)));
    }
  }
}

} // namespace tav
