#pragma once
// Input as a model the host fills before each frame: touches, the mouse, named
// axes, device tilt and the immediate-mode pointer event stream.

#include "platform/math.hpp"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

enum class PointerPhase : std::uint8_t { down, drag, up };

/// One pointer event, position in reference-canvas pixels.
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
  /// Device tilt as acceleration in g along the device axes.
  Vec3 acceleration{0.0F, -1.0F, 0.0F};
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
