/*
 * Keeps five flags for the driving keys and turns them into axis values for the game or levels for
 * the on-screen controls. set() writes the flags as keys go down and up; apply() and holds() only
 * read them, so a flag lasts until the next event for it.
 */
#include "client/held_keys.hpp"

#include <SDL.h>

#include <string>

namespace tav::client {

// An arrow and its letter write the same flag, so the later event of the two decides.
bool HeldKeys::set(int keycode, bool held) {
  switch (keycode) {
  case SDLK_LEFT:
  case SDLK_a:
    left = held;
    return true;
  case SDLK_RIGHT:
  case SDLK_d:
    right = held;
    return true;
  case SDLK_UP:
  case SDLK_w:
    up = held;
    return true;
  case SDLK_DOWN:
  case SDLK_s:
    down = held;
    return true;
  case SDLK_SPACE:
    brake = held;
    return true;
  default:
    return false;
  }
}

float HeldKeys::holds(ControlPart part) const {
  switch (part) {
  case ControlPart::gas:
    return up ? 1.0F : 0.0F;
  case ControlPart::brake:
    // The down key lights the brake pedal as well, though apply() puts it on the vertical axis and
    // leaves the brake axis to the space bar.
    return down || brake ? 1.0F : 0.0F;
  case ControlPart::left:
    return left ? 1.0F : 0.0F;
  case ControlPart::right:
    return right ? 1.0F : 0.0F;
  case ControlPart::other:
    return 0.0F;
  }
  return 0.0F;
}

void HeldKeys::apply(Input& input) const {
  // Left alone gives -1, right alone 1, both or neither 0.
  const auto axis = [](bool minus, bool plus) { return (plus ? 1.0F : 0.0F) - (minus ? 1.0F : 0.0F); };
  input.set_axis(std::string(axis_names::horizontal), axis(left, right));
  input.set_axis(std::string(axis_names::vertical), axis(down, up));
  input.set_axis(std::string(axis_names::brake), brake ? 1.0F : 0.0F);
}

} // namespace tav::client
