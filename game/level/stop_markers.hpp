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

/// One of the stands that `waits` drawn uniformly, or nullptr when none
/// does; a draw among all stops until one waits would never end without one.
/// Counted, then found again, so a draw keeps no list of its own.
template <class T, class Waits>
[[nodiscard]] const T* draw_one(Random& random, const std::vector<T>& stands, Waits waits) {
  std::int32_t count = 0;
  for (const T& stand : stands) {
    count += waits(stand) ? 1 : 0;
  }
  if (count == 0) {
    return nullptr;
  }
  std::int32_t left = random.int_between(0, count - 1);
  for (const T& stand : stands) {
    if (waits(stand) && left-- == 0) {
      return &stand;
    }
  }
  return nullptr;
}

} // namespace tav::game
