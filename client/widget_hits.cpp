#include "client/widget_hits.hpp"

#include "platform/input.hpp"
#include "platform/object.hpp"
#include "platform/process.hpp"
#include "platform/ui.hpp"

#include <algorithm>
#include <cmath>

namespace tav::client {

namespace {
bool inside(const UiRect& r, Vec2 p) {
  return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h;
}

/// `r` grown about its middle to at least `size` each way.
UiRect grown_to(const UiRect& r, float size) {
  const float w = std::max(r.w, size);
  const float h = std::max(r.h, size);
  return {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
}

/// How far `p` is from the nearest point of `r`.
float distance_to(const UiRect& r, Vec2 p) {
  const float dx = std::max({r.x - p.x, 0.0F, p.x - (r.x + r.w)});
  const float dy = std::max({r.y - p.y, 0.0F, p.y - (r.y + r.h)});
  return std::hypot(dx, dy);
}

template <class T> T* reachable(Object& object) {
  T* widget = object.get<T>();
  return widget != nullptr && widget->enabled() ? widget : nullptr;
}

/// The reachable widget's canvas rect, or nothing when the object has none.
const UiRect* reachable_rect(Object& object) {
  if (const auto* button = reachable<Button>(object)) {
    return button->interactable ? &button->rect : nullptr;
  }
  if (const auto* toggle = reachable<Toggle>(object)) {
    return &toggle->rect;
  }
  if (const auto* slider = reachable<Slider>(object)) {
    // A slider drawn as a gauge is a read-out (the fuel): the player does not set it.
    const auto* look = reachable<Look>(object);
    return look != nullptr && look->look.kind == LookKind::gauge ? nullptr : &slider->rect;
  }
  return nullptr;
}

/// The screen the widgets are placed on, as the engine's own hit tests read it.
Vec2 screen_of(const World& world) { return world.process().input().screen; }

void slide_to(Slider& slider, Vec2 point) {
  const UiRect at = placed_rect(slider.object(), slider.rect, screen_of(slider.world()));
  if (at.w <= 0.0F) {
    return;
  }
  const float along = std::clamp((point.x - at.x) / at.w, 0.0F, 1.0F);
  slider.set_value(slider.min_value + along * (slider.max_value - slider.min_value));
}
} // namespace

Object* widget_at(const World& world, Vec2 point, WidgetOrder& order, float target) {
  order_widgets(world, order);
  // Under a modal only the modal's own widgets are in reach.
  const std::size_t from = order.modal_shown() ? order.modal_from : 0;
  const Vec2 screen = screen_of(world);
  Object* nearest = nullptr;
  float nearest_distance = 0.0F;
  for (std::size_t i = order.drawn.size(); i-- > from;) {
    Object& object = *order.drawn[i];
    const UiRect* rect = reachable_rect(object);
    if (rect == nullptr) {
      continue;
    }
    const UiRect at = placed_rect(object, *rect, screen);
    if (inside(at, point)) {
      return &object;
    }
    if (inside(grown_to(at, target), point)) {
      const float distance = distance_to(at, point);
      if (nearest == nullptr || distance < nearest_distance) {
        nearest = &object;
        nearest_distance = distance;
      }
    }
  }
  return nearest;
}

Object* widget_at(const World& world, Vec2 point, float target) {
  WidgetOrder order;
  return widget_at(world, point, order, target);
}

WidgetPointer::Held* WidgetPointer::held_by(int pointer) {
  const auto it =
      std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.pointer == pointer; });
  return it == held_.end() ? nullptr : &*it;
}

namespace {
float target_of(int pointer) { return pointer == mouse_pointer ? 0.0F : finger_target; }
} // namespace

void WidgetPointer::down(const World& world, Vec2 point, int pointer) {
  Object* hit = widget_at(world, point, order_, target_of(pointer));
  const Ref<Object> widget = hit != nullptr ? hit->ref() : Ref<Object>{};
  if (Held* held = held_by(pointer)) {
    held->widget = widget; // a down without its up (a lost release) starts over
  } else {
    held_.push_back(Held{pointer, widget});
  }
  drag(point, pointer);
}

void WidgetPointer::drag(Vec2 point, int pointer) {
  const Held* held = held_by(pointer);
  if (Object* widget = held != nullptr ? held->widget.get() : nullptr) {
    if (auto* slider = reachable<Slider>(*widget)) {
      slide_to(*slider, point);
    }
  }
}

void WidgetPointer::up(const World& world, Vec2 point, int pointer) {
  Held* entry = held_by(pointer);
  if (entry == nullptr) {
    return;
  }
  Object* held = entry->widget.get();
  held_.erase(held_.begin() + (entry - held_.data()));
  // A press dragged off its widget is taken back, as on a phone.
  if (held == nullptr || widget_at(world, point, order_, target_of(pointer)) != held) {
    return;
  }
  if (auto* button = reachable<Button>(*held)) {
    button->press(); // it may load a scene or destroy itself: nothing is touched after it
  } else if (auto* toggle = reachable<Toggle>(*held)) {
    toggle->set_on(!toggle->is_on());
  }
}

} // namespace tav::client
