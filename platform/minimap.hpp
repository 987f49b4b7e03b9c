#pragma once
// The minimap package as far as the game touches it: a marker on the map for
// a scene object (a passenger stop), with a status text the game keeps on it
// and an icon the game swaps, rebuilds and shows; and the map itself, which
// follows one object and lists the markers a renderer draws.
//
//   auto& map = hud_minimap.add<Minimap>();
//   map.rect = {1040.0F, 20.0F, 220.0F, 220.0F};
//   map.extent = {160.0F, 0.0F, 160.0F};
//   stop.add<MapMarker>().icon = blue_pin;
//
// Neither has a per-frame hook: a renderer reads the map's followed object,
// the markers and their icons when it draws.

#include "platform/component.hpp"
#include "platform/handle.hpp"
#include "platform/math.hpp"
#include "platform/ui.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace tav {

class MapMarker final : public ComponentOf<MapMarker> {
public:
  /// The game's own text for the marked object; "picker" from the marker's creation on.
  std::string status;
  SpriteRef icon; ///< icon drawn on the map
  Color icon_color = white;

  [[nodiscard]] bool shown() const { return shown_; }
  /// How often the icon was rebuilt; a map redraws a marker whose count moved.
  [[nodiscard]] std::uint32_t rebuilds() const { return rebuilds_; }

  void hide() { shown_ = false; }
  /// Takes up the current icon and colour.
  void rebuild() { ++rebuilds_; }
  void show() { shown_ = true; }

  /// Sets the status to "picker" and puts the marker on the level's map.
  void on_create() override;

  static auto operations() {
    return std::array{Operation<MapMarker>{"hide", &MapMarker::hide},
                      Operation<MapMarker>{"rebuild", &MapMarker::rebuild},
                      Operation<MapMarker>{"show", &MapMarker::show}};
  }

  static constexpr auto fields() {
    return std::tuple{field("status", &MapMarker::status), field("icon", &MapMarker::icon),
                      field("icon_colour", &MapMarker::icon_color), field("shown", &MapMarker::shown_),
                      field("rebuilds", &MapMarker::rebuilds_)};
  }

private:
  bool shown_ = true;
  std::uint32_t rebuilds_ = 0;
};

/// The map on the head-up display: a square of the world centred on the
/// followed object, drawn into `rect` on the 1280x720 canvas, north (+z) up,
/// or turned with the followed object so that its heading points up.
class Minimap final : public ComponentOf<Minimap>, public Widget {
public:
  /// The object the map is centred on; set on the first frame from the
  /// object tagged `follow_tag` when the scene left it empty.
  Ref<Object> followed;
  std::string follow_tag = "Player";
  Vec3 extent{200.0F, 0.0F, 200.0F}; ///< metres of the world shown across (x) and up (z)
  Vec3 center{0.0F};                 ///< where the map is centred while it follows nothing
  /// The followed object's heading points up the map (north-up while it follows nothing).
  bool heading_up = false;
  /// Every map marker of the scene, in creation order; markers made later
  /// join at the end, and destroyed ones read as empty.
  std::vector<Ref<MapMarker>> markers;

  void follow(Object& object);
  /// Lists the scene's markers anew, in creation order.
  void refresh_markers();
  /// The world point the map is centred on now.
  [[nodiscard]] Vec3 map_center() const;
  /// Where a world point falls on the canvas (it may lie outside `rect`).
  [[nodiscard]] Vec2 to_canvas(Vec3 world_point) const;
  [[nodiscard]] bool on_map(Vec3 world_point) const;

  void on_first_frame() override;

  static auto operations() {
    return std::array{Operation<Minimap>{"refresh_markers", &Minimap::refresh_markers}};
  }

  static constexpr auto fields() {
    using m = Minimap;
    return std::tuple{field("followed", &m::followed),     field("follow_tag", &m::follow_tag),
                      field("extent", &m::extent),         field("center", &m::center),
                      field("heading_up", &m::heading_up), field("rect", &m::rect),
                      field("markers", &m::markers),       field("listed", &m::listed_)};
  }

private:
  friend class MapMarker;
  bool listed_ = false; ///< the markers were collected; new ones join on their creation
};

} // namespace tav
