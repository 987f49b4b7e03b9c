#pragma once
// A component looked up in the whole scene once and then kept. A lookup walks
// every component of the world, so a driver that asked each frame would pay
// for the size of the town; the kept one answers until it is gone, hidden or
// going, and only then is the scene searched again, so the answer is always
// the one a fresh lookup would give while the kept one stays usable.

#include "platform/handle.hpp"
#include "platform/object.hpp"
#include "platform/world.hpp"

namespace tav::game {

template <class T> class Found {
public:
  /// The kept component, or the first one of the scene that `wanted` accepts
  /// (active objects only).
  template <class Wanted> T* get(const World& world, Wanted wanted) {
    if (T* kept = kept_.get(); kept != nullptr && usable(*kept) && wanted(*kept)) {
      return kept;
    }
    kept_ = {};
    for (T* candidate : world.find_all<T>()) {
      if (wanted(*candidate)) {
        kept_ = candidate->object().ref_to(*candidate);
        return candidate;
      }
    }
    return nullptr;
  }
  T* get(const World& world) {
    return get(world, [](const T&) { return true; });
  }
  void reset() { kept_ = {}; }

private:
  static bool usable(const T& component) {
    const Object& object = component.object();
    return object.active_in_hierarchy() && !object.is_pending_destroy();
  }

  Ref<T> kept_;
};

} // namespace tav::game
