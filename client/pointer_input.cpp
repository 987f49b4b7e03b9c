/*
 * Turns SDL events into changes on the process's Input and calls into the widget layer, and
 * returns as a WindowRequest what concerns the window instead. Mouse and fingers take separate
 * paths that meet in one method, which records the pointer event and then passes it to the
 * widgets. Mouse movement adds up across events until before_frame writes it out with the held
 * keys and pads, so that call belongs after a frame's events and before the frame itself.
 */
#include "client/pointer_input.hpp"

#include "client/button_keys.hpp"

#include <algorithm>
#include <string>

namespace tav::client {

namespace {
// Mouse movement of 30 pixels at a UI scale of 1.5 counts as 20, which gives an axis value of 2.
constexpr float mouse_axis_per_pixel = 0.1F;
} // namespace

void PointerInput::pointer(Process& process, PointerPhase phase, Vec2 at, int id) {
  process.input().pointer_events.push_back(PointerEvent{phase, at, id});
  switch (phase) {
  case PointerPhase::down:
    widgets_.down(process.world(), at, id);
    return;
  case PointerPhase::drag:
    widgets_.drag(at, id);
    return;
  case PointerPhase::up:
    widgets_.up(process.world(), at, id);
    return;
  }
}

// Fingers get small ids counted from 0, and the count restarts only once the last finger lifts.
// With fingers 0 and 1 down, lifting 0 and touching again gives 2, so an id still in use is not
// handed out twice.
void PointerInput::touch(Process& process, const SDL_TouchFingerEvent& finger, Vec2 at) {
  auto& touches = process.input().touches;
  if (finger.type == SDL_FINGERDOWN) {
    const int id = next_finger_++;
    finger_ids_[finger.fingerId] = id;
    touches.push_back(Touch{id, at, Vec2{0.0F}});
    pointer(process, PointerPhase::down, at, id);
    return;
  }
  // A move or lift of a finger whose press was not seen here is dropped.
  const auto known = finger_ids_.find(finger.fingerId);
  if (known == finger_ids_.end()) {
    return;
  }
  const int id = known->second;
  const auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.id == id; });
  if (finger.type == SDL_FINGERUP) {
    if (it != touches.end()) {
      touches.erase(it);
    }
    finger_ids_.erase(known);
    if (finger_ids_.empty()) {
      next_finger_ = 0;
    }
    pointer(process, PointerPhase::up, at, id);
    return;
  }
  if (it != touches.end()) {
    // Adds to the delta before the position is overwritten: moves from 10 to 14 and on to 20 leave
    // 10, not just the last 6.
    it->delta += at - it->position;
    it->position = at;
  }
  pointer(process, PointerPhase::drag, at, id);
}

WindowRequest PointerInput::handle(const SDL_Event& event, Process& process) {
  // Pointer positions stay in window pixels: every widget is placed on the
  // window by its anchor, and the hit tests place it the same way.
  const Vec2 window_size = process.input().screen;
  switch (event.type) {
  case SDL_QUIT:
    return WindowRequest::quit;
  case SDL_KEYDOWN:
  case SDL_KEYUP: {
    const bool down = event.type == SDL_KEYDOWN;
    // A key that the held keys take goes no further, so it cannot also pause, open the help or
    // press a button.
    if (keys_.set(event.key.keysym.sym, down)) {
      return WindowRequest::none;
    }
    if (down && event.key.repeat == 0 && event.key.keysym.sym == SDLK_ESCAPE) {
      return WindowRequest::pause;
    }
    if (down && event.key.repeat == 0 && event.key.keysym.sym == SDLK_F1) {
      return WindowRequest::toggle_help;
    }
    if (down && event.key.repeat == 0) {
      press_button_key(process.world(), SDL_GetKeyName(event.key.keysym.sym));
    }
    return WindowRequest::none;
  }
  case SDL_MOUSEBUTTONDOWN:
  case SDL_MOUSEBUTTONUP: {
    if (event.button.button != SDL_BUTTON_LEFT) {
      return WindowRequest::none;
    }
    const Vec2 at{static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
    process.input().mouse_position = at;
    // SDL's copy of the first finger: that finger is already a pointer of its own.
    if (event.button.which == SDL_TOUCH_MOUSEID) {
      return WindowRequest::none;
    }
    // Set only after the touch check, so a finger's mouse copy cannot start a mouse drag.
    button_down_ = event.type == SDL_MOUSEBUTTONDOWN;
    pointer(process, button_down_ ? PointerPhase::down : PointerPhase::up, at, mouse_pointer);
    return WindowRequest::none;
  }
  case SDL_MOUSEMOTION: {
    const Vec2 at{static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
    process.input().mouse_position = at;
    // SDL's y grows downwards, so it is negated to make an upward move positive.
    mouse_moved_ += Vec2{static_cast<float>(event.motion.xrel), static_cast<float>(-event.motion.yrel)} /
                    ui_scale(window_size);
    if (button_down_ && event.motion.which != SDL_TOUCH_MOUSEID) {
      pointer(process, PointerPhase::drag, at, mouse_pointer);
    }
    return WindowRequest::none;
  }
  case SDL_FINGERDOWN:
  case SDL_FINGERUP:
  case SDL_FINGERMOTION:
    // Each finger is a pointer of its own. SDL may also send the mouse as a
    // finger (its touch id says so): the mouse is already its own pointer.
    if (event.tfinger.touchId != SDL_MOUSE_TOUCHID) {
      // SDL gives finger positions as fractions of the window: 0.5 across 1280 pixels is 640.
      touch(process, event.tfinger, {event.tfinger.x * window_size.x, event.tfinger.y * window_size.y});
    }
    return WindowRequest::none;
  case SDL_CONTROLLERDEVICEADDED:
  case SDL_CONTROLLERDEVICEREMOVED:
  case SDL_CONTROLLERBUTTONDOWN:
    if (pads_.handle(event)) {
      return WindowRequest::pause;
    }
    if (event.type == SDL_CONTROLLERBUTTONDOWN) {
      const char* name =
          SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(event.cbutton.button));
      press_button_key(process.world(), name == nullptr ? "" : name, true);
    }
    return WindowRequest::none;
  case SDL_WINDOWEVENT:
    if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
      return WindowRequest::pause;
    }
    return WindowRequest::none;
  default:
    return WindowRequest::none;
  }
}

void PointerInput::before_frame(Process& process) {
  keys_.apply(process.input());
  pads_.apply(process.input());
  process.input().set_axis(std::string(axis_names::mouse_x), mouse_moved_.x * mouse_axis_per_pixel);
  process.input().set_axis(std::string(axis_names::mouse_y), mouse_moved_.y * mouse_axis_per_pixel);
  // Without this reset a mouse at rest would keep its last movement on the axes.
  mouse_moved_ = Vec2{0.0F};
}

} // namespace tav::client
