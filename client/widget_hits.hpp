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

/// The object of the topmost reachable button, toggle or slider at `point`
/// (screen pixels; each widget where its anchor places it on the world's
/// Input::screen, as it is drawn), in the order widgets are drawn
/// (order_widgets), or nullptr. While a modal
/// shows, only its own widgets can be reached: a press beneath it does nothing.
[[nodiscard]] Object* widget_at(const World& world, Vec2 point, WidgetOrder& order);
/// The same with an order of its own, for a one-off question.
[[nodiscard]] Object* widget_at(const World& world, Vec2 point);

/// Every pointer (each finger, the mouse) holds the widget it went down on
/// and only that one: a slider follows its own finger while another finger
/// presses a button.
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
