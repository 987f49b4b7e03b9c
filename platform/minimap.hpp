#pragma once
// The minimap package as far as the game touches it: a marker on the map for
// a scene object (a passenger stop), with a status text the game keeps on it
// and an icon the game swaps, rebuilds and shows.

#include "platform/component.hpp"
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

  static constexpr auto fields() {
    return std::tuple{field("status", &MapMarker::status), field("icon", &MapMarker::icon),
                      field("icon_colour", &MapMarker::icon_color), field("shown", &MapMarker::shown_),
                      field("rebuilds", &MapMarker::rebuilds_)};
  }

private:
  bool shown_ = true;
  std::uint32_t rebuilds_ = 0;
};

} // namespace tav
