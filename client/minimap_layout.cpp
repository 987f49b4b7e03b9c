/*
 * Turns the scene into flat canvas-pixel data that can be drawn without another look at the world.
 * Roads come first, then one pass over the markers picks the waiting stop to lead to, and a second
 * makes the icons and finds the destination. The second pass needs the picked stop to know which
 * icon to hold at the edge, and the route at the end needs both results.
 */
#include "client/minimap_layout.hpp"

#include "platform/object.hpp"
#include "platform/render.hpp"
#include "platform/traffic.hpp"

#include <algorithm>
#include <cmath>

namespace tav::client {

namespace {
constexpr std::string_view destination_status = "dropper";
constexpr std::string_view waiting_status = "picker";
// An icon on the edge keeps this far inside the map, in canvas pixels.
constexpr float edge_margin = 8.0F;
// Metres between the route's points: its curves stay smooth at the map's scale.
constexpr float route_spacing = 3.0F;

Vec3 forward_of(const Object& o) { return o.world_rotation() * Vec3{0.0F, 0.0F, 1.0F}; }

// Adds nothing when the world has no road network or the planner finds no route. Otherwise the
// line starts at the object's own position, ahead of the planner's points.
void lay_out_route(const World& world, const Minimap& map, const Object& from, const Object& to,
                   std::vector<Vec2>& out) {
  const RoadNetwork* roads = world.find_first<RoadNetwork>();
  if (roads == nullptr) {
    return;
  }
  const Route route =
      roads->route(from.world_position(), forward_of(from), to.world_position(), forward_of(to));
  if (!route.found()) {
    return;
  }
  out.push_back(map.to_canvas(from.world_position()));
  for (const Vec3& p : roads->points(route, route_spacing)) {
    out.push_back(map.to_canvas(p));
  }
}

Vec2 clamp_into(const UiRect& r, Vec2 centre, Vec2 at) {
  // Along the line from the centre, so the icon keeps its bearing.
  const Vec2 d = at - centre;
  // At least 1, so a map under 18 pixels across cannot make the divisor zero or negative.
  const float hx = std::max(r.w / 2 - edge_margin, 1.0F);
  const float hy = std::max(r.h / 2 - edge_margin, 1.0F);
  // How many times too far out the point lies on its worse axis. In a 200 by 200 map the reach is
  // 92 each way, so an offset of (184, 46) gives t = 2 and becomes (92, 23).
  const float t = std::max(std::abs(d.x) / hx, std::abs(d.y) / hy);
  return t > 1.0F ? centre + d / t : at;
}

} // namespace

void lay_out_minimap(const World& world, const Minimap& map, MinimapLayout& out) {
  out.rect = map.rect;
  out.roads.clear();
  out.markers.clear();
  out.route.clear();
  const Object* destination = nullptr;
  for (const MeshRenderer* mesh : world.find_all<MeshRenderer>()) {
    if (mesh->model != Model::road || !mesh->enabled()) {
      continue;
    }
    const Object& o = mesh->object();
    const Vec3 half = mesh->size * o.transform().scale * 0.5F;
    const Vec3 c = o.world_position();
    const Quat turn = o.world_rotation();
    MapRoad r;
    // Neighbours in this order share a side, so the corners trace the outline without crossing.
    const std::array<Vec2, 4> signs{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
    for (std::size_t i = 0; i < 4; ++i) {
      r.corners[i] = map.to_canvas(c + turn * Vec3{signs[i].x * half.x, 0.0F, signs[i].y * half.z});
    }
    out.roads.push_back(r);
  }

  const Vec2 centre{map.rect.x + map.rect.w / 2, map.rect.y + map.rect.h / 2};
  const Object* followed = map.followed.get();
  // The nearest waiting stop, by the straight line: the one the route leads
  // to while nobody is on board.
  const Object* pickup = nullptr;
  if (followed != nullptr) {
    float nearest = 0.0F;
    for (const Ref<MapMarker>& ref : map.markers) {
      const MapMarker* marker = ref.get();
      if (marker == nullptr || !marker->shown() || !marker->object().active_in_hierarchy()) {
        continue;
      }
      if (marker->status == destination_status) {
        // A destination wins wherever it stands in the list, even over a stop already picked.
        pickup = nullptr;
        break;
      }
      if (marker->status != waiting_status) {
        continue;
      }
      const Vec3 d = marker->object().world_position() - followed->world_position();
      // Squared and without height, which is enough to compare: an offset of (30, 5, 40) counts as
      // 2500.
      const float distance = d.x * d.x + d.z * d.z;
      // The null test lets the first stop in although `nearest` starts at 0; on a tie the earlier
      // marker stays.
      if (pickup == nullptr || distance < nearest) {
        pickup = &marker->object();
        nearest = distance;
      }
    }
  }
  for (const Ref<MapMarker>& ref : map.markers) {
    const MapMarker* marker = ref.get();
    if (marker == nullptr || !marker->shown() || !marker->object().active_in_hierarchy()) {
      continue;
    }
    MapIcon icon;
    icon.destination = marker->status == destination_status;
    icon.waiting = marker->status == waiting_status;
    icon.at = map.to_canvas(marker->object().world_position());
    if (icon.destination || &marker->object() == pickup) {
      if (icon.destination) {
        destination = destination != nullptr ? destination : &marker->object();
      }
      icon.at = clamp_into(map.rect, centre, icon.at);
    } else if (!map.rect.contains(icon.at)) {
      continue;
    }
    icon.sprite = marker->icon ? marker->icon->name : std::string();
    const Color tint = marker->icon ? marker->icon->tint : white;
    icon.color = {marker->icon_color.r * tint.r, marker->icon_color.g * tint.g, marker->icon_color.b * tint.b,
                  marker->icon_color.a * tint.a};
    out.markers.push_back(std::move(icon));
  }

  // `out` is reused, so with nothing followed its place and heading keep their old values; they
  // mean something only when `follows` is set.
  out.follows = followed != nullptr;
  out.route_to_pickup = false;
  if (followed != nullptr) {
    out.followed = map.to_canvas(followed->world_position());
    // Through the map's own turn: on a heading-up map the arrow points up.
    const Vec3 ahead = followed->world_rotation() * Vec3{0.0F, 0.0F, 1.0F};
    const Vec2 flat = map.to_canvas(followed->world_position() + Vec3{ahead.x, 0.0F, ahead.z}) - out.followed;
    const float length = std::hypot(flat.x, flat.y);
    // An object facing straight up or down has no direction on the ground; it gets the default
    // instead of a division by zero.
    out.heading = length > 1e-4F ? flat / length : Vec2{0.0F, -1.0F};
    if (destination != nullptr) {
      lay_out_route(world, map, *followed, *destination, out.route);
    } else if (pickup != nullptr) {
      lay_out_route(world, map, *followed, *pickup, out.route);
      out.route_to_pickup = true;
    }
  }
}

} // namespace tav::client
