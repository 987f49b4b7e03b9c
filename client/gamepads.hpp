#pragma once
// Game controllers through SDL's game controller API, plugged in or pulled
// out at any time: the left stick or the d-pad steers, the right trigger
// drives, the left trigger brakes (and reverses, as the brake pedal does)
// and Start pauses. What they hold joins the held keys' axes of the Input
// model before every frame, so the pads press the same controls as a key
// or a finger and the vehicle shapes their steering the same way.

#include "platform/input.hpp"

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <map>

namespace tav::client {

class Gamepads {
public:
  /// Starts SDL's game controller subsystem and opens every pad already there.
  Gamepads();
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  /// Takes a pad's event (plugged in, pulled out, a stick, a trigger or a
  /// button); true when Start went down, which pauses.
  bool handle(const SDL_Event& event);
  /// Adds what the pads hold to this frame's driving axes (after the keys set theirs).
  void apply(Input& input) const;
  [[nodiscard]] std::size_t connected() const { return pads_.size(); }

private:
  [[nodiscard]] float steer() const;
  [[nodiscard]] float trigger(SDL_GameControllerAxis axis) const;

  bool started_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
};

} // namespace tav::client
