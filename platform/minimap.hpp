#pragma once
// The minimap package as far as the game touches it: a marker on the map for
// a scene object (a passenger stop), with a status text the game keeps on it
// and an icon the game swaps, rebuilds and shows.

#include "platform/component.hpp"
#include "platform/hash.hpp"
#include "platform/math.hpp"
#include "platform/ui.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace tav {

class MapMarker final : public ComponentOf<MapMarker> {
public:
  std::string status; ///< the game's own text for the marked object
  SpriteRef icon;     ///< icon drawn on the map
  Color icon_color = white;

  [[nodiscard]] bool shown() const { return shown_; }
  /// How often the icon was rebuilt; a map redraws a marker whose count moved.
  [[nodiscard]] std::uint32_t rebuilds() const { return rebuilds_; }

  void hide() { shown_ = false; }
  /// Takes up the current icon and colour.
  void rebuild() { ++rebuilds_; }
  void show() { shown_ = true; }

  void hash_state(StateHasher& hasher) const override {
    hasher.add(std::string_view{status});
    hasher.add(icon ? std::string_view{icon->name} : std::string_view{});
    hasher.add(icon_color.r);
    hasher.add(icon_color.g);
    hasher.add(icon_color.b);
    hasher.add(icon_color.a);
    hasher.add(shown_);
    hasher.add(static_cast<std::uint64_t>(rebuilds_));
  }

private:
  bool shown_ = true;
  std::uint32_t rebuilds_ = 0;
};

} // namespace tav
