#include "client/gamepads.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace tav::client {

namespace {
/// Of the stick's travel, what a resting stick may lean without steering.
constexpr float stick_dead_zone = 0.2F;
/// Of a trigger's travel, what a resting finger may press without driving.
constexpr float trigger_dead_zone = 0.05F;
constexpr float axis_full = 32767.0F;

float beyond_dead_zone(float value, float dead) {
  const float size = std::abs(value);
  return size <= dead ? 0.0F : std::copysign(std::min((size - dead) / (1.0F - dead), 1.0F), value);
}
} // namespace

Gamepads::Gamepads() {
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  // The pads already plugged in arrive as "added" events too, handled as
  // any other that comes later.
}

Gamepads::~Gamepads() {
  for (const auto& [id, pad] : pads_) {
    SDL_GameControllerClose(pad);
  }
  if (started_) {
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
}

bool Gamepads::handle(const SDL_Event& event) {
  switch (event.type) {
  case SDL_CONTROLLERDEVICEADDED:
    if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      if (!pads_.emplace(id, pad).second) {
        SDL_GameControllerClose(pad); // already open: SDL counts every open
      }
    }
    return false;
  case SDL_CONTROLLERDEVICEREMOVED:
    if (const auto it = pads_.find(event.cdevice.which); it != pads_.end()) {
      SDL_GameControllerClose(it->second);
      pads_.erase(it);
    }
    return false;
  case SDL_CONTROLLERBUTTONDOWN:
    return event.cbutton.button == SDL_CONTROLLER_BUTTON_START && pads_.contains(event.cbutton.which);
  default:
    return false;
  }
}

float Gamepads::steer() const {
  float most = 0.0F;
  for (const auto& [id, pad] : pads_) {
    float s = beyond_dead_zone(static_cast<float>(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX)) /
                                   axis_full,
                               stick_dead_zone);
    s += SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) != 0 ? 1.0F : 0.0F;
    s -= SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT) != 0 ? 1.0F : 0.0F;
    s = std::clamp(s, -1.0F, 1.0F);
    most = std::abs(s) > std::abs(most) ? s : most;
  }
  return most;
}

float Gamepads::trigger(SDL_GameControllerAxis axis) const {
  float most = 0.0F;
  for (const auto& [id, pad] : pads_) {
    const float pressed = static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / axis_full;
    most = std::max(most, beyond_dead_zone(std::max(pressed, 0.0F), trigger_dead_zone));
  }
  return most;
}

void Gamepads::apply(Input& input) const {
  if (pads_.empty()) {
    return;
  }
  const float horizontal = std::clamp(input.axis(axis_names::horizontal) + steer(), -1.0F, 1.0F);
  // The right trigger is the gas; the vertical axis's lower half stays the keys' reverse.
  const float vertical = input.axis(axis_names::vertical);
  const float gas = std::max(std::max(vertical, 0.0F), trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
  const float brake = std::max(input.axis(axis_names::brake), trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
  input.set_axis(std::string(axis_names::horizontal), horizontal);
  input.set_axis(std::string(axis_names::vertical), vertical < 0.0F && gas == 0.0F ? vertical : gas);
  input.set_axis(std::string(axis_names::brake), brake);
}

} // namespace tav::client
