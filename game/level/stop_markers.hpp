#pragma once
// What both stop bookkeepers do to a stop: wake or rest its children, repaint
// its map icon, and draw a destination among the waiting stops.

#include "platform/math.hpp"
#include "platform/minimap.hpp"
#include "platform/object.hpp"
#include "platform/random.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tav::game {

inline constexpr Color pickup_red{1.0F, 0.0F, 0.0F, 1.0F};
inline constexpr Color destination_green{0.0F, 1.0F, 0.0F, 1.0F};

inline void set_child_shown(const Object& stop, std::string_view name, bool shown) {
  if (Object* child = stop.find_child(name)) {
    child->set_active(shown);
  }
}

/// Hides the icon, swaps its sprite (and its colour, when given), rebuilds
/// and shows it: the map takes up a change only through a rebuild.
inline void repaint_icon(MapMarker& marker, const SpriteRef& sprite, std::optional<Color> color) {
  marker.hide();
  marker.icon = sprite;
  if (color) {
    marker.icon_color = *color;
  }
  marker.rebuild();
  marker.show();
}

/// One of `candidates` drawn uniformly, or nullopt when there is none; a
/// draw among all stops until one waits would never end without one.
template <class T> [[nodiscard]] std::optional<T> draw_one(Random& random, const std::vector<T>& candidates) {
  if (candidates.empty()) {
    return std::nullopt;
  }
  const auto last = static_cast<std::int32_t>(candidates.size()) - 1;
  return candidates[static_cast<std::size_t>(random.int_between(0, last))];
}

} // namespace tav::game
