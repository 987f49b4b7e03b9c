#pragma once
// Scene objects: a name, a tag, an active flag, a place in the hierarchy, a
// transform and components. Objects are owned by the World; hold an ObjectId
// (or a Ref) across frames, never a raw pointer.

#include "platform/component.hpp"
#include "platform/handle.hpp"
#include "platform/math.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

/// Local transform relative to the parent (or the world for a root object).
struct Transform {
  Vec3 position{0.0F};
  Quat rotation{1.0F, 0.0F, 0.0F, 0.0F};
  Vec3 scale{1.0F};

  /// Rotation as Euler angles in degrees (x pitch, y yaw, z roll), each read
  /// back in 0 to 360; the rotation rolls first, then pitches, then yaws.
  [[nodiscard]] Vec3 euler_degrees() const;
  void set_euler_degrees(Vec3 degrees);
};

class Object {
public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  [[nodiscard]] ObjectId id() const { return id_; }
  [[nodiscard]] World& world() const { return *world_; }
  [[nodiscard]] Process& process() const;

  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }

  // [SECTION] activity
  [[nodiscard]] bool active_self() const { return active_self_; }
  /// Active itself and every ancestor active: only such objects run.
  [[nodiscard]] bool active_in_hierarchy() const { return active_in_hierarchy_; }
  /// Showing an object for the first time runs the creation step of its components.
  void set_active(bool active);
  [[nodiscard]] bool is_pending_destroy() const { return pending_destroy_; }

  // [SECTION] transform
  [[nodiscard]] Transform& transform() { return transform_; }
  [[nodiscard]] const Transform& transform() const { return transform_; }
  [[nodiscard]] Vec3 world_position() const;
  [[nodiscard]] Quat world_rotation() const;
  void set_world_position(Vec3 position);
  void set_world_rotation(Quat rotation);

  // [SECTION] hierarchy
  [[nodiscard]] Object* parent() const { return parent_; }
  /// Moves this object under `parent` (nullptr: a root), keeping its local transform.
  void set_parent(Object* parent);
  [[nodiscard]] std::size_t child_count() const { return children_.size(); }
  [[nodiscard]] Object& child(std::size_t index) const { return *children_.at(index); }
  [[nodiscard]] const std::vector<Object*>& children() const { return children_; }
  /// The first direct child with this name, active or not; never one marked
  /// for destruction.
  [[nodiscard]] Object* find_child(std::string_view name) const;
  /// A descendant by a path of child names separated by '/'.
  [[nodiscard]] Object* find(std::string_view path) const;
  /// Names from the root down, separated by '/'.
  [[nodiscard]] std::string path() const;
  /// The same path written piece by piece (into a Log::Line, say), building no string.
  template <class Out> void write_path(Out& out) const {
    if (parent_ != nullptr) {
      parent_->write_path(out);
      out << std::string_view("/");
    }
    out << std::string_view(name_);
  }

  // [SECTION] components
  template <class T, class... Args> T& add(Args&&... args);
  template <class T> [[nodiscard]] T* get() const;
  /// The first T on this object or a descendant, depth first; descendants
  /// marked for destruction are skipped.
  template <class T> [[nodiscard]] T* get_in_children(bool include_inactive = false) const;
  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T> [[nodiscard]] Ref<T> ref_to(T& component) const {
    return Ref<T>(*world_, id_, &component);
  }
  /// A handle to this object that reads as empty once it is destroyed.
  [[nodiscard]] Ref<Object> ref() { return Ref<Object>(*world_, id_, this); }

private:
  friend class World;
  Object(World& world, ObjectId id, std::string name);
  void attach(std::unique_ptr<Component> component);
  void refresh_active(bool parent_active);
  [[nodiscard]] Vec3 to_world(Vec3 local) const;
  [[nodiscard]] Vec3 to_local(Vec3 world, Vec3 keep) const;

  World* world_;
  ObjectId id_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;
  bool pending_destroy_ = false;
  bool survives_load_ = false;
  Transform transform_;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args> T& Object::add(Args&&... args) {
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *component;
  attach(std::move(component));
  return ref;
}

template <class T> T* Object::get() const {
  for (const auto& c : components_) {
    if (auto* typed = dynamic_cast<T*>(c.get())) {
      return typed;
    }
  }
  return nullptr;
}

template <class T> T* Object::get_in_children(bool include_inactive) const {
  if (!include_inactive && !active_in_hierarchy_) {
    return nullptr;
  }
  if (T* own = get<T>()) {
    return own;
  }
  for (const Object* c : children_) {
    if (c->pending_destroy_) {
      continue;
    }
    if (T* found = c->get_in_children<T>(include_inactive)) {
      return found;
    }
  }
  return nullptr;
}

} // namespace tav
