#pragma once
// The window's events as the game's Input model: the mouse and the touch
// screen become pointer events on the screen, the mouse position, touches
// and the mouse axes, and go into the widget layer; the driving keys become
// the held-key axes, and a game controller's stick, triggers and Start join
// them. Fed between frames, as the simulator's `pointer`,
// `touches` and `press` commands are.

#include "client/canvas.hpp"
#include "client/gamepads.hpp"
#include "client/held_keys.hpp"
#include "client/widget_hits.hpp"
#include "platform/process.hpp"

#include <SDL_events.h>

#include <cstdint>
#include <map>

namespace tav::client {

/// What an event asks of the program beyond the game's input.
enum class WindowRequest : std::uint8_t { none, quit, toggle_help, pause };

class PointerInput {
public:
  /// Applies one event; positions stay in window pixels (SDL's mouse
  /// coordinates), on the Input::screen the host set to the window's size.
  WindowRequest handle(const SDL_Event& event, Process& process);
  /// Sets what is held for the coming frame: the key axes and the mouse movement.
  void before_frame(Process& process);
  [[nodiscard]] const HeldKeys& keys() const { return keys_; }
  [[nodiscard]] const Gamepads& pads() const { return pads_; }

private:
  void pointer(Process& process, PointerPhase phase, Vec2 at);
  void touch(Process& process, const SDL_TouchFingerEvent& finger, Vec2 at);

  HeldKeys keys_;
  Gamepads pads_;
  WidgetPointer widgets_;
  bool button_down_ = false;
  Vec2 mouse_moved_{0.0F};
  std::map<SDL_FingerID, int> finger_ids_;
  int next_finger_ = 0;
};

} // namespace tav::client
