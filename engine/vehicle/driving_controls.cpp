#include "platform/object.hpp"
#include "platform/process.hpp"
#include "platform/vehicle.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace tav {

namespace {

/// Shown and enabled: a finger can reach it.
template <class T> T* reachable(const Ref<T>& ref) {
  T* widget = ref.get();
  return widget != nullptr && widget->enabled() && widget->object().active_in_hierarchy() ? widget : nullptr;
}

float amount_of(const Ref<HoldButton>& button) {
  const HoldButton* b = button.get();
  return b == nullptr ? 0.0F : b->amount();
}

template <class T> void show(const Ref<T>& ref, bool on) {
  if (T* widget = ref.get(); widget != nullptr && widget->object().active_self() != on) {
    widget->object().set_active(on);
  }
}

// An axis as a control amount: 0 to 1 for its positive side, NaN as 0.
float clamp_unit(float value) { return std::isnan(value) ? 0.0F : std::clamp(value, -1.0F, 1.0F); }

} // namespace

void DrivingControls::refresh_vehicles() {
  vehicles.clear();
  for (VehicleController* vehicle : world().find_all<VehicleController>()) {
    if (vehicle->player_controllable() && !vehicle->object().is_pending_destroy()) {
      vehicles.push_back(vehicle->object().ref_to(*vehicle));
    }
  }
}

void DrivingControls::release_all() {
  for (const Ref<HoldButton>* button : {&gas, &brake, &left, &right}) {
    if (HoldButton* b = button->get()) {
      b->release();
    }
  }
  if (SteeringWheel* w = wheel.get()) {
    w->let_go();
  }
  // Or the next frame's physics steps would still see the old inputs.
  for (const Ref<VehicleController>& ref : vehicles) {
    if (VehicleController* vehicle = ref.get(); vehicle != nullptr && vehicle->can_control) {
      vehicle->set_inputs(0.0F, 0.0F, 0.0F);
    }
  }
}

void DrivingControls::on_first_frame() {
  refresh_vehicles();
  process().vehicle_hooks().controls_first_frame(*this);
}

namespace {
/// Whether the pointer at `at` (screen pixels) is on the widget, where it is drawn.
template <class T> bool under(const T& widget, Vec2 at, Vec2 screen) {
  return placed_rect(widget.object(), widget.rect, screen).contains(at);
}
} // namespace

void DrivingControls::read_pointer() {
  const std::array<HoldButton*, 4> buttons{reachable(gas), reachable(brake), reachable(left),
                                           reachable(right)};
  SteeringWheel* w = input.steer_by_wheel ? reachable(wheel) : nullptr;
  const Input& in = process().input();
  const Vec2 screen = in.screen;
  // The wheel turns by canvas pixels dragged, on a screen of any size.
  const float scale = ui_scale(screen);
  for (const PointerEvent& event : in.pointer_events) {
    switch (event.phase) {
    case PointerPhase::down:
      // A popup or an overlay over the controls takes the press (asked only
      // on a frame a finger goes down, so driving on allocates nothing).
      if (beneath_modal(world(), object())) {
        break;
      }
      for (HoldButton* b : buttons) {
        if (b != nullptr && under(*b, event.position, screen)) {
          b->hold();
        }
      }
      if (w != nullptr && under(*w, event.position, screen)) {
        w->grab(event.position.x / scale);
      }
      break;
    case PointerPhase::drag:
      if (w != nullptr && w->grabbed()) {
        w->drag_to(event.position.x / scale);
      }
      break;
    case PointerPhase::up: {
      bool over_held = false;
      for (HoldButton* b : buttons) {
        if (b != nullptr && b->held() && under(*b, event.position, screen)) {
          b->release();
          over_held = true;
        }
      }
      if (w != nullptr && w->grabbed() && !over_held) {
        w->let_go();
        over_held = true;
      }
      if (!over_held) {
        for (HoldButton* b : buttons) {
          if (b != nullptr) {
            b->release();
          }
        }
      }
      break;
    }
    }
  }
}

void DrivingControls::on_frame() {
  if (!input.on_screen_controls) {
    return;
  }
  // Tilt (where the device has a sensor) or the wheel replace the arrows;
  // the keys always steer.
  const bool tilting = input.steer_by_tilt && process().input().tilt_available;
  const bool arrows = !tilting && !input.steer_by_wheel;
  show(left, arrows);
  show(right, arrows);
  show(wheel, input.steer_by_wheel);
  read_pointer();
  Process& p = process();
  VehicleHooks& hooks = p.vehicle_hooks();
  const bool pedals = hooks.pedals_work(p);
  // Keys (the desktop's arrows, WASD and space) press the same controls as
  // a finger would, so every rule that applies to the buttons applies to them.
  const Input& keys = p.input();
  const float vertical = clamp_unit(keys.axis(axis_names::vertical));
  const float horizontal = clamp_unit(keys.axis(axis_names::horizontal));
  const float brake_key = std::max(clamp_unit(keys.axis(axis_names::brake)), -vertical);
  throttle_input = pedals ? std::max(amount_of(gas), vertical) : 0.0F;
  brake_input = pedals ? std::max(amount_of(brake), brake_key) : 0.0F;
  left_input = std::max(amount_of(left), -horizontal);
  right_input = std::max(amount_of(right), horizontal);
  const float tilt = p.input().acceleration.x * input.tilt_sensitivity;
  tilt_input = tilting && !std::isnan(tilt) ? std::clamp(tilt, -1.0F, 1.0F) : 0.0F;
  const SteeringWheel* w = wheel.get();
  wheel_input = input.steer_by_wheel && w != nullptr ? w->steer() : 0.0F;
  // In tilt mode the arrows are hidden; leaning counts as holding one.
  driver_turn = hooks.driver_turn(std::max(left_input, -tilt_input), std::max(right_input, tilt_input));
  if (Animator* figure = driver.get()) {
    figure->set_integer("turn", driver_turn);
  }

  const float steering = right_input - left_input + wheel_input + tilt_input;
  for (const Ref<VehicleController>& ref : vehicles) {
    VehicleController* vehicle = ref.get();
    if (vehicle != nullptr && vehicle->can_control) {
      vehicle->set_inputs(throttle_input, brake_input, steering);
    }
  }
}

void HoldButton::hold(float amount) { amount_ = std::isnan(amount) ? 0.0F : std::clamp(amount, 0.0F, 1.0F); }

void SteeringWheel::set_steer(float steer) {
  steer_ = std::isnan(steer) ? 0.0F : std::clamp(steer, -1.0F, 1.0F);
}

void SteeringWheel::grab(float x) {
  grabbed_ = true;
  grab_x_ = x;
}

void SteeringWheel::drag_to(float x) {
  if (grabbed_) {
    set_steer((x - grab_x_) / std::max(full_lock_drag, 1.0F));
  }
}

void SteeringWheel::let_go() {
  grabbed_ = false;
  steer_ = 0.0F;
}

} // namespace tav
