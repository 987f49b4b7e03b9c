#pragma once
// The widget layer as the player reaches it with a pointer: the topmost
// shown, enabled button, toggle or slider under a canvas point, and what a
// press, a drag and a release do to it. A release on the button that took
// the press presses it, exactly as the simulator's `press` does; a toggle
// flips; a slider follows the pointer along its rect.

#include "platform/handle.hpp"
#include "platform/math.hpp"
#include "platform/world.hpp"

#include <functional>

namespace tav::client {

/// Visits every object shown in the hierarchy, parents before children, in
/// creation order: the order widgets are drawn, so a later one is on top.
void for_each_shown(const World& world, const std::function<void(Object&)>& visit);

/// The object of the topmost reachable button, toggle or slider at `point`, or nullptr.
[[nodiscard]] Object* widget_at(const World& world, Vec2 point);

class WidgetPointer {
public:
  void down(const World& world, Vec2 point);
  void drag(Vec2 point);
  void up(const World& world, Vec2 point);

private:
  Ref<Object> held_;
};

} // namespace tav::client
