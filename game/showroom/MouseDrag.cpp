/*
 * Turns the frame's pointer events into one shared drag flag, kept in a process-wide record. A
 * drag event sets the flag, a short release clears it at once, and a longer release starts a
 * repeating timer that clears it once enough time has been counted.
 */
#include "game/showroom/MouseDrag.hpp"

#include "game/common/operation_names.hpp"
#include "platform/process.hpp"

#include <cmath>

namespace tav::game {

void MouseDrag::on_first_frame() { process().globals().get<MouseDrag_record>().isDrag = false; }

void MouseDrag::on_frame() {
  Process& p = process();
  const Input& input = p.input();
  bool& dragging = p.globals().get<MouseDrag_record>().isDrag;
  for (const PointerEvent& event : input.pointer_events) {
    if (input.touch_count() > 1) {
      dragging = false;
    }
    // A finger when there is one, else the mouse, which the event carries.
    const Vec2 at = input.touches.empty() ? event.position : input.touches.front().position;
    switch (event.phase) {
    case PointerPhase::down:
      mouseDownPosition = Vec3{at.x, at.y, 0.0F};
      break;
    case PointerPhase::drag:
      // A countdown left from an earlier release would otherwise clear the flag in the middle of
      // this drag.
      cancel_invoke(operation_name<&MouseDrag::StartCounting>);
      counter = 0.0F;
      dragging = true;
      break;
    case PointerPhase::up:
      mouseUpPosition = Vec3{at.x, at.y, 0.0F};
      xMouseMoved = std::abs(mouseUpPosition.x - mouseDownPosition.x);
      yMouseMoved = std::abs(mouseUpPosition.y - mouseDownPosition.y);
      // Both axes must reach the threshold: 40 pixels across but 3 along still ends the drag here.
      if (yMouseMoved < least_move || xMouseMoved < least_move) {
        dragging = false;
      } else {
        invoke_repeating(operation_name<&MouseDrag::StartCounting>, count_every, count_every);
      }
      break;
    }
  }
}

// Repeats until the next drag cancels it.
void MouseDrag::StartCounting() {
  Process& p = process();
  counter += static_cast<float>(p.clock().delta_time());
  if (counter > release_after) {
    p.globals().get<MouseDrag_record>().isDrag = false;
  }
}

} // namespace tav::game
