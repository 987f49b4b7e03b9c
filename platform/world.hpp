#pragma once
// The World owns every scene object of a process: the ones of the loaded
// scene and the few marked to survive scene loads. Lookups return objects and
// components in creation order, so "the first one found" is always defined.

#include "platform/handle.hpp"
#include "platform/object.hpp"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace tav {

class Process;

class World {
public:
  explicit World(Process& process) : process_(&process) {}
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  [[nodiscard]] Process& process() const { return *process_; }

  // [SECTION] creating and destroying
  /// A new, active object; under `parent` when one is given.
  Object& create(std::string name, Object* parent = nullptr);
  /// A deep copy of `source` and its children and components, named "<name>(Clone)".
  Object& instantiate(const Object& source, Object* parent = nullptr);
  /// Marks the object and its children; they go at the end of the frame.
  void destroy(Object& object);
  /// Keeps a root object (and its children) alive across scene loads.
  void keep_on_load(Object& object);

  // [SECTION] lookup
  [[nodiscard]] Object* get(ObjectId id) const;
  [[nodiscard]] bool alive(ObjectId id) const { return get(id) != nullptr; }
  /// A root object by name, then its descendants by '/'-separated names. This
  /// and the lookups below never find an object marked for destruction: it is
  /// gone as far as the game is concerned, even before the frame's end frees it.
  [[nodiscard]] Object* find(std::string_view path) const;
  /// Active objects with this tag, in creation order.
  [[nodiscard]] std::vector<Object*> find_with_tag(std::string_view tag) const;
  /// The first of them that `accept` takes (all when none is given), or
  /// nullptr; unlike the list it allocates nothing, so a frame may ask.
  [[nodiscard]] Object* first_with_tag(std::string_view tag, bool (*accept)(const Object&) = nullptr) const;
  /// Components of type T in creation order; active objects only unless asked.
  template <class T> [[nodiscard]] std::vector<T*> find_all(bool include_inactive = false) const;
  template <class T> [[nodiscard]] T* find_first(bool include_inactive = false) const;
  /// Root objects in creation order.
  [[nodiscard]] std::vector<Object*> roots() const;
  /// Every live object in creation order.
  [[nodiscard]] const std::vector<Object*>& objects() const { return order_; }
  [[nodiscard]] std::size_t component_count() const;
  /// Moves on whenever a component may have been enabled or disabled, shown or
  /// hidden, or marked for destruction: a pass over settled components can skip
  /// itself while this stands still.
  [[nodiscard]] std::uint64_t liveness_changes() const { return liveness_changes_; }

  /// Removes the objects marked by destroy() now, as the end of the frame does.
  void flush_destroyed();
  /// Wakes every resting component: for a host that changed the game's state
  /// from outside, which any of them may be waiting for.
  void wake_all();
  /// Wakes every resting component of the final class T, shown or hidden.
  template <class T> void wake_all_of();

private:
  friend class Object;
  friend class Component;
  // The frame loop is the engine's: Process::frame and the scene manager run it.
  friend class Process;
  friend class SceneManager;

  // [SECTION] frame loop
  /// While building a scene, creation steps wait until end_building().
  void begin_building() { building_ = true; }
  void end_building();
  /// First-frame steps of the components that have become enabled and active.
  void run_first_frames();
  // One pass of a hook: it visits, in creation order, the components whose
  // class overrides that hook and that are started, enabled, active and not
  // being destroyed. Components added during a pass wait for the next one.
  void run_physics_step();
  void run_frame();
  void run_after_frame();
  void run_background(bool going_away);
  /// Removes every object not kept with keep_on_load(), at once.
  void unload_scene();
  /// Removes every object, kept ones too: the end of the process.
  void unload_everything();

  struct Slot {
    std::unique_ptr<Object> object;
    std::uint32_t generation = 0;
  };
  template <class Step> struct Hooked {
    Component* component;
    Step step;
  };
  template <class Step> using HookList = std::vector<Hooked<Step>>; // creation order

  Object& make_object(std::string name, Object* parent);
  void copy_tree(const Object& source, Object* parent, CloneMap& map, std::vector<Object*>& copies,
                 bool root);
  void register_component(Component& component);
  void run_creation(Component& component);
  void report_missing_configuration(Component& component);
  void join_hooks(Component& component);
  void rejoin_frame(Component& component);
  void settle_frame_list();
  void on_activated(Object& object);
  void run_owed_creation();
  void compact();
  template <class Step, class... Args> static void run_hook(const HookList<Step>& list, Args... args);
  /// The live components of exactly type T, creation order; nullptr when there are none.
  template <class T> [[nodiscard]] const std::vector<Component*>* of_type() const;
  /// Whether a lookup by T may use the per-type lists: a final component class has no
  /// subclasses a dynamic_cast would also find.
  template <class T> static constexpr bool indexed = std::is_final_v<T>&& std::is_base_of_v<Component, T>;

  Process* process_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_slots_;
  std::vector<Object*> order_;         // live objects, creation order
  std::vector<Component*> components_; // every component, creation order; nullptr once gone
  // The same by exact class, so "every T" costs what there are of T, not a walk over everything.
  std::unordered_map<std::type_index, std::vector<Component*>> by_type_;
  std::vector<Ref<Component>> owed_creation_; // added while building or while inactive
  std::vector<Ref<Component>> owed_first_frame_;
  // Set whenever a waiting component may have become ready (a new one, one
  // enabled, an object shown), so a frame with none skips the waiting list.
  bool first_frames_due_ = false;
  std::uint64_t next_creation_order_ = 0;
  HookList<HookSteps::Step> physics_step_;
  HookList<HookSteps::Step> frame_;
  std::vector<Component*> frame_woken_; // woken since the last frame pass, to join the next
  bool frame_sweep_due_ = false;        // a component in frame_ has come to rest
  HookList<HookSteps::Step> after_frame_;
  HookList<HookSteps::BackgroundStep> background_;
  std::vector<ObjectId> doomed_;
  std::size_t dead_components_ = 0;
  std::set<std::string, std::less<>> missing_reported_; // type and names, told once a process
  bool building_ = false;
  std::uint64_t liveness_changes_ = 0;
};

template <class T> const std::vector<Component*>* World::of_type() const {
  const auto list = by_type_.find(std::type_index(typeid(T)));
  return list == by_type_.end() ? nullptr : &list->second;
}

template <class T> void World::wake_all_of() {
  static_assert(indexed<T>, "only a final component class has a list of its own");
  if (const std::vector<Component*>* list = of_type<T>()) {
    for (Component* c : *list) {
      c->wake();
    }
  }
}

template <class T> std::vector<T*> World::find_all(bool include_inactive) const {
  std::vector<T*> found;
  if constexpr (indexed<T>) {
    if (const std::vector<Component*>* list = of_type<T>()) {
      for (Component* c : *list) {
        if (!c->object().is_pending_destroy() && (include_inactive || c->object().active_in_hierarchy())) {
          found.push_back(static_cast<T*>(c));
        }
      }
    }
    return found;
  }
  for (Component* c : components_) {
    if (c == nullptr || c->object().is_pending_destroy() ||
        (!include_inactive && !c->object().active_in_hierarchy())) {
      continue;
    }
    if (auto* typed = dynamic_cast<T*>(c)) {
      found.push_back(typed);
    }
  }
  return found;
}

template <class T> T* World::find_first(bool include_inactive) const {
  if constexpr (indexed<T>) {
    if (const std::vector<Component*>* list = of_type<T>()) {
      for (Component* c : *list) {
        if (!c->object().is_pending_destroy() && (include_inactive || c->object().active_in_hierarchy())) {
          return static_cast<T*>(c);
        }
      }
    }
    return nullptr;
  }
  for (Component* c : components_) {
    if (c == nullptr || c->object().is_pending_destroy() ||
        (!include_inactive && !c->object().active_in_hierarchy())) {
      continue;
    }
    if (auto* typed = dynamic_cast<T*>(c)) {
      return typed;
    }
  }
  return nullptr;
}

} // namespace tav
