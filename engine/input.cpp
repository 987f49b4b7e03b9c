/*
 * Reads axes, 0 when unset; end_frame clears events and axes but keeps touches, zeroing their
 * deltas.
 */
#include "platform/input.hpp"

namespace tav {

float Input::axis(std::string_view name) const {
  const auto it = axes_.find(name);
  return it == axes_.end() ? 0.0F : it->second;
}

void Input::end_frame() {
  pointer_events.clear();
  for (Touch& touch : touches) {
    touch.delta = Vec2{0.0F};
  }
  axes_.clear();
}

} // namespace tav
