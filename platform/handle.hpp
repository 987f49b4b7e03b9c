#pragma once
// Generation-checked references. A handle names a slot and the generation the
// slot had when the handle was taken; once the object is destroyed the slot's
// generation moves on and every old handle reads as empty.

#include <compare>
#include <cstdint>
#include <functional>

namespace tav {

struct ObjectId {
  std::uint32_t index = UINT32_MAX;
  std::uint32_t generation = 0;

  [[nodiscard]] constexpr bool is_null() const { return index == UINT32_MAX; }
  friend constexpr auto operator<=>(const ObjectId&, const ObjectId&) = default;
};

class World;
class Object;

/// True while `object` names a live object of `world`.
[[nodiscard]] bool is_alive(const World* world, ObjectId object);

/// A reference to a component that reads as empty once its object is gone.
/// Components live exactly as long as their object, so the object's handle
/// is all that needs checking.
template <class T> class Ref {
public:
  Ref() = default;
  Ref(const World& world, ObjectId object, T* component) : world_(&world), object_(object), ptr_(component) {}

  /// The component, or nullptr when it (or its object) has been destroyed.
  [[nodiscard]] T* get() const { return is_alive(world_, object_) ? ptr_ : nullptr; }
  [[nodiscard]] T* operator->() const { return get(); }
  [[nodiscard]] explicit operator bool() const { return get() != nullptr; }
  [[nodiscard]] ObjectId object_id() const { return object_; }
  /// The world the target lives in; nullptr for a reference never set.
  [[nodiscard]] const World* world() const { return world_; }
  void reset() { *this = Ref{}; }

private:
  const World* world_ = nullptr;
  ObjectId object_{};
  T* ptr_ = nullptr;
};

} // namespace tav

template <> struct std::hash<tav::ObjectId> {
  std::size_t operator()(const tav::ObjectId& id) const noexcept {
    // Both halves in 64 bits first: a 32-bit size_t (wasm32) cannot be shifted by 32.
    const std::uint64_t key = (static_cast<std::uint64_t>(id.generation) << 32U) ^ id.index;
    return static_cast<std::size_t>(sizeof(std::size_t) >= sizeof(key) ? key : key ^ (key >> 32U));
  }
};
