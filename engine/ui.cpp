/*
 * Connects widgets to operations that components run by name, and finds the connections that
 * cannot work. Slider and toggle setters store a changed state and then fire their binding, while
 * a button fires on each press it accepts. Firing resolves the target at that moment, so a binding
 * does not keep its target alive. The world-wide check asks each target whether it accepts what
 * the widget would pass, without calling anything.
 */
#include "platform/ui.hpp"

#include "platform/object.hpp"
#include "platform/world.hpp"

#include <algorithm>

namespace tav {

bool Binding::fire() const {
  Component* component = target.get();
  return component != nullptr && component->call(operation, argument);
}

Binding bind(Component& target, std::string operation, OperationArg argument) {
  return Binding{target.object().ref_to(target), std::move(operation), std::move(argument)};
}

namespace {
// What the widget hands to an operation bound without an argument of its own.
OperationArg passed(const Binding& binding, const OperationArg& value) {
  return std::holds_alternative<std::monostate>(binding.argument) ? value : binding.argument;
}

void check(const Component& widget, std::string_view event, const Binding& binding, const OperationArg& arg,
           std::vector<std::string>& broken) {
  // An event left unbound is not reported as broken.
  if (!binding.bound()) {
    return;
  }
  const Component* target = binding.target.get();
  if (target != nullptr && target->accepts(binding.operation, arg)) {
    return;
  }
  broken.push_back(widget.object().path() + ": " + widget.type_name() + "." + std::string(event) +
                   " calls '" + binding.operation + "' on " +
                   (target != nullptr ? target->type_name() : "nothing") +
                   (target != nullptr ? ", which has no such operation taking what it passes" : ""));
}
} // namespace

std::vector<std::string> broken_bindings(const World& world) {
  std::vector<std::string> broken;
  for (const Object* object : world.objects()) {
    for (const auto& c : object->components()) {
      if (const auto* button = dynamic_cast<const Button*>(c.get())) {
        check(*button, "on_click", button->on_click, button->on_click.argument, broken);
      } else if (const auto* slider = dynamic_cast<const Slider*>(c.get())) {
        check(*slider, "on_change", slider->on_change, passed(slider->on_change, slider->value()), broken);
      } else if (const auto* toggle = dynamic_cast<const Toggle*>(c.get())) {
        // set_on sends 0 or 1 as this same type, so zero stands for both.
        check(*toggle, "on_change", toggle->on_change, passed(toggle->on_change, std::int32_t{0}), broken);
      }
    }
  }
  return broken;
}

void Slider::set_value(float value) {
  // Needs min_value <= max_value. With a range of 0 to 1, 1.5 is stored as 1, and a following 2
  // changes nothing and fires nothing.
  const float clamped = std::clamp(value, min_value, max_value);
  if (clamped == value_) {
    return;
  }
  value_ = clamped;
  if (on_change.bound()) {
    // Filled in on a copy: writing to on_change itself would fix this value as the argument of
    // later changes.
    Binding with_value = on_change;
    if (std::holds_alternative<std::monostate>(with_value.argument)) {
      with_value.argument = value_; // a dynamic binding receives the new value
    }
    with_value.fire();
  }
}

void Toggle::set_on(bool on) {
  if (on == on_) {
    return;
  }
  // Stored before firing, so an operation that sets the same state again returns early instead of
  // recursing.
  on_ = on;
  if (on_change.bound()) {
    Binding with_state = on_change;
    if (std::holds_alternative<std::monostate>(with_state.argument)) {
      with_state.argument = static_cast<std::int32_t>(on_ ? 1 : 0);
    }
    with_state.fire();
  }
}

bool Button::press() {
  if (!interactable || !enabled() || !object().active_in_hierarchy()) {
    return false;
  }
  return on_click.fire();
}

} // namespace tav
