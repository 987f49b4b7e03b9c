#include "platform/ui.hpp"

#include "platform/hash.hpp"
#include "platform/object.hpp"
#include "platform/world.hpp"

#include <algorithm>

namespace tav {

namespace {

void add_color(StateHasher& h, const Color& c) {
  h.add(c.r);
  h.add(c.g);
  h.add(c.b);
  h.add(c.a);
}

} // namespace

bool Binding::fire() const {
  Component* component = target.get();
  return component != nullptr && component->call(operation, argument);
}

Binding bind(Component& target, std::string operation, OperationArg argument) {
  return Binding{target.object().ref_to(target), std::move(operation), std::move(argument)};
}

void Text::hash_state(StateHasher& hasher) const {
  hasher.add(text);
  add_color(hasher, color);
}

void Image::hash_state(StateHasher& hasher) const {
  hasher.add(sprite ? std::string_view{sprite->name} : std::string_view{});
  add_color(hasher, color);
  hasher.add(fill_amount);
}

void Slider::set_value(float value) {
  const float clamped = std::clamp(value, min_value, max_value);
  if (clamped == value_) {
    return;
  }
  value_ = clamped;
  if (on_change.bound()) {
    Binding with_value = on_change;
    if (std::holds_alternative<std::monostate>(with_value.argument)) {
      with_value.argument = value_; // a dynamic binding receives the new value
    }
    with_value.fire();
  }
}

void Slider::hash_state(StateHasher& hasher) const { hasher.add(value_); }

void Toggle::set_on(bool on) {
  if (on == on_) {
    return;
  }
  on_ = on;
  if (on_change.bound()) {
    Binding with_state = on_change;
    if (std::holds_alternative<std::monostate>(with_state.argument)) {
      with_state.argument = static_cast<std::int32_t>(on_ ? 1 : 0);
    }
    with_state.fire();
  }
}

void Toggle::hash_state(StateHasher& hasher) const { hasher.add(on_); }

bool Button::press() {
  if (!interactable || !enabled() || !object().active_in_hierarchy()) {
    return false;
  }
  return on_click.fire();
}

void Button::hash_state(StateHasher& hasher) const { hasher.add(interactable); }

} // namespace tav
