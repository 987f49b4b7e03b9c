#pragma once
// The driving keys held down, turned into the Input model's named axes
// (platform/input.hpp) before every frame.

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
};

} // namespace tav::client
