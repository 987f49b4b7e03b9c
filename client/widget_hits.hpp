#pragma once
// The widget layer as the player reaches it with a pointer: the topmost
// shown, enabled button, toggle or slider under a canvas point, and what a
// press, a drag and a release do to it. A release on the button that took
// the press presses it, exactly as the simulator's `press` does; a toggle
// flips; a slider follows the pointer along its rect.

#include "platform/handle.hpp"
#include "platform/input.hpp"
#include "platform/math.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"

#include <vector>

namespace tav::client {

/// The smallest target a finger is given, each way, in screen pixels (CSS
/// pixels in the browser): the widely used 44. A widget drawn smaller (the
/// showroom's buttons on a portrait phone) is reached by a finger that lands
/// within a box this big around its middle, when no widget is under the
/// finger itself; of several, the one whose drawn rect is nearest.
inline constexpr float finger_target = 44.0F;

/// The object of the topmost reachable button, toggle or slider at `point`
/// (screen pixels; each widget where its anchor places it on the world's
/// Input::screen, as it is drawn), in the order widgets are drawn
/// (order_widgets), or nullptr; with `target` (finger_target for a finger),
/// one drawn smaller than that is reached within it too. While a modal
/// shows, only its own widgets can be reached: a press beneath it does nothing.
[[nodiscard]] Object* widget_at(const World& world, Vec2 point, WidgetOrder& order, float target = 0.0F);
/// The same with an order of its own, for a one-off question.
[[nodiscard]] Object* widget_at(const World& world, Vec2 point, float target = 0.0F);

/// Every pointer (each finger, the mouse) holds the widget it went down on
/// and only that one: a slider follows its own finger while another finger
/// presses a button. A finger reaches a small widget within finger_target;
/// the mouse only on the widget.
class WidgetPointer {
public:
  void down(const World& world, Vec2 point, int pointer = mouse_pointer);
  void drag(Vec2 point, int pointer = mouse_pointer);
  void up(const World& world, Vec2 point, int pointer = mouse_pointer);

private:
  struct Held {
    int pointer;
    Ref<Object> widget;
  };
  Held* held_by(int pointer);

  std::vector<Held> held_;
  WidgetOrder order_;
};

} // namespace tav::client
