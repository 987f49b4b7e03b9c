#pragma once
// Input as a model the host fills before each frame: touches, the mouse, named
// axes, device tilt (and whether there is a sensor for it) and the
// immediate-mode pointer event stream.
//
// Held keys reach the game as named axes, set anew before every frame while
// the keys are down (end_frame clears them), so a reader needs no keyboard:
// `axis_names::horizontal` -1 steer left to 1 right (arrows, A/D),
// `axis_names::vertical` -1 reverse to 1 accelerate (arrows, W/S),
// `axis_names::brake` 1 while braking (space). The desktop host also sets
// `axis_names::mouse_x` and `mouse_y`: the pointer's movement since the last
// frame in tenths of canvas pixels, y up. The headless host sets none.

#include "platform/assets.hpp"
#include "platform/math.hpp"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

namespace axis_names {
inline constexpr std::string_view horizontal = "Horizontal";
inline constexpr std::string_view vertical = "Vertical";
inline constexpr std::string_view brake = "Brake";
inline constexpr std::string_view mouse_x = "Mouse X";
inline constexpr std::string_view mouse_y = "Mouse Y";
} // namespace axis_names

/// The mouse axes per canvas pixel the pointer moved.
inline constexpr float mouse_axis_per_pixel = 0.1F;

enum class PointerPhase : std::uint8_t { down, drag, up };

/// One pointer event, position in screen pixels (Input::screen).
struct PointerEvent {
  PointerPhase phase;
  Vec2 position;
};

struct Touch {
  int id = 0;
  Vec2 position{0.0F};
  Vec2 delta{0.0F}; ///< movement since the last frame
};

class Input {
public:
  std::vector<Touch> touches;
  Vec2 mouse_position{0.0F};
  /// The screen the widgets are placed on (platform/ui.hpp's placement), in
  /// the pixels pointer positions are given in. The headless host keeps the
  /// canvas's own size, where every widget sits at its canvas rect.
  Vec2 screen{canvas_width, canvas_height};
  /// Device tilt as acceleration in g along the device axes.
  Vec3 acceleration{0.0F, -1.0F, 0.0F};
  /// Whether the device has a tilt sensor that fills `acceleration`: the
  /// browser host sets it from the device's motion sensor; the headless host
  /// and the desktop have none unless a script says so (`tilt`).
  bool tilt_available = false;
  /// Events of this frame, in the order they happened.
  std::vector<PointerEvent> pointer_events;

  [[nodiscard]] int touch_count() const { return static_cast<int>(touches.size()); }
  /// A named axis such as "Mouse X"; 0 when unset.
  [[nodiscard]] float axis(std::string_view name) const;
  void set_axis(std::string name, float value) { axes_[std::move(name)] = value; }

  /// Clears what lasts one frame: the pointer events, touch deltas and axes.
  void end_frame();

private:
  std::map<std::string, float, std::less<>> axes_;
};

} // namespace tav
