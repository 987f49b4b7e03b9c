#pragma once
// The driving keys held down, turned into the Input model's named axes
// (platform/input.hpp) before every frame.

#include "client/control_painter.hpp"
#include "platform/input.hpp"

namespace tav::client {

struct HeldKeys {
  bool left = false;
  bool right = false;
  bool up = false;
  bool down = false;
  bool brake = false;

  /// Records a key by its SDL keycode; false for a key that does not drive.
  bool set(int keycode, bool held);
  /// Sets the axes of this frame; opposite keys cancel out.
  void apply(Input& input) const;
  /// How far the keys hold an on-screen control's part, 0 or 1, so the
  /// pedals and arrows light under the keys as under a finger.
  [[nodiscard]] float holds(ControlPart part) const;
};

} // namespace tav::client
