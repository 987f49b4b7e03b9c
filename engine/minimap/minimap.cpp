#include "platform/minimap.hpp"
#include "platform/object.hpp"
#include "platform/process.hpp"

#include <algorithm>
#include <cmath>

namespace tav {

void MapMarker::on_create() {
  status = "picker";
  // During a scene load the map lists every marker on its first frame; a
  // marker made after that (a copied stop) joins the maps that already did.
  for (Minimap* map : world().find_all<Minimap>(true)) {
    if (map->listed_) {
      map->markers.push_back(object().ref_to(*this));
    }
  }
}

void Minimap::follow(Object& object) { followed = object.ref(); }

void Minimap::refresh_markers() {
  markers.clear();
  for (MapMarker* marker : world().find_all<MapMarker>(true)) {
    if (marker->created()) {
      markers.push_back(marker->object().ref_to(*marker));
    }
  }
  listed_ = true;
}

void Minimap::on_first_frame() {
  if (!followed && !follow_tag.empty()) {
    const std::vector<Object*> tagged = world().find_with_tag(follow_tag);
    if (!tagged.empty()) {
      follow(*tagged.front());
    } else {
      process().log().line("Minimap: " + object().path() + " finds no object tagged \"" + follow_tag +
                           "\" to follow; it stays on its centre");
    }
  }
  refresh_markers();
}

Vec3 Minimap::map_center() const {
  const Object* o = followed.get();
  return o != nullptr ? o->world_position() : center;
}

Vec2 Minimap::to_canvas(Vec3 world_point) const {
  const Vec3 c = map_center();
  const float across = std::max(extent.x, 1e-3F);
  const float up = std::max(extent.z, 1e-3F);
  // The world's directions that point up and right on the map: north and
  // east, or the followed object's heading and its right-hand side.
  float ahead_x = 0.0F;
  float ahead_z = 1.0F;
  if (const Object* o = followed.get(); heading_up && o != nullptr) {
    const Vec3 f = o->world_rotation() * Vec3{0.0F, 0.0F, 1.0F};
    const float length = std::hypot(f.x, f.z);
    // Pointing straight up or down it has no heading on the ground: north stays up.
    if (length > 1e-4F) {
      ahead_x = f.x / length;
      ahead_z = f.z / length;
    }
  }
  const float dx = world_point.x - c.x;
  const float dz = world_point.z - c.z;
  // Canvas y grows downwards.
  const float u = (dx * ahead_z - dz * ahead_x) / across + 0.5F;
  const float v = 0.5F - (dx * ahead_x + dz * ahead_z) / up;
  return {rect.x + u * rect.w, rect.y + v * rect.h};
}

bool Minimap::on_map(Vec3 world_point) const {
  const Vec2 at = to_canvas(world_point);
  return at.x >= rect.x && at.x <= rect.x + rect.w && at.y >= rect.y && at.y <= rect.y + rect.h;
}

} // namespace tav
