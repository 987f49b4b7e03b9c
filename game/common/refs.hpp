#pragma once
// Small helpers for the scene references a component is configured with: an
// object or widget the scene did not supply reads as empty and is skipped, so
// a half-built scene loses that one effect and nothing else.

#include "platform/object.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"

#include <string>

namespace tav::game {

template <class T> [[nodiscard]] Ref<T> ref_of(T& component) { return component.object().ref_to(component); }
[[nodiscard]] inline Ref<Object> ref_of(Object& object) { return object.ref(); }

inline void set_shown(const Ref<Object>& object, bool shown) {
  if (Object* o = object.get()) {
    o->set_active(shown);
  }
}

/// Whether the object itself is switched on (its parents aside).
[[nodiscard]] inline bool is_showing(const Ref<Object>& object) {
  const Object* o = object.get();
  return o != nullptr && o->active_self();
}

inline void set_text(const Ref<Text>& label, std::string text) {
  if (Text* t = label.get()) {
    t->text = std::move(text);
  }
}

} // namespace tav::game
