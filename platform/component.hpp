#pragma once
// Components: the game's logic lives in components attached to scene objects.
// The engine calls their entry points in the frame order written down in
// docs/ARCHITECTURE.md. Operations are public, argument-free (or one-argument)
// member functions listed by name so buttons and delayed calls can name them.

#include "platform/field_hash.hpp"
#include "platform/fields.hpp"
#include "platform/handle.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

namespace tav {

class Component;
class Object;
class Process;
class World;
class Routine;
struct Collision;

/// The optional argument a button passes to the operation it is bound to.
using OperationArg = std::variant<std::monostate, std::int32_t, float, std::string>;

/// Maps the objects of a template to their copies, so references that point
/// inside the template can be moved onto the copy.
class CloneMap {
public:
  void add(ObjectId from, Object& to) { map_.emplace(from, &to); }
  [[nodiscard]] Object* find(ObjectId from) const {
    auto it = map_.find(from);
    return it == map_.end() ? nullptr : it->second;
  }

private:
  std::unordered_map<ObjectId, Object*> map_;
};

/// How the World calls the per-frame hooks of one component class. A null
/// step is a hook the class does not override: its passes never visit it.
struct HookSteps {
  using Step = void (*)(Component&);
  using BackgroundStep = void (*)(Component&, bool);
  Step physics_step = nullptr;
  Step frame = nullptr;
  Step after_frame = nullptr;
  BackgroundStep background = nullptr;
};

class Component {
public:
  Component() = default;
  virtual ~Component() = default;
  Component& operator=(const Component&) = delete;

  [[nodiscard]] Object& object() const { return *object_; }
  [[nodiscard]] Process& process() const;
  [[nodiscard]] World& world() const;

  [[nodiscard]] bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  /// True once the creation step has run.
  [[nodiscard]] bool created() const { return created_; }

  // [SECTION] entry points, called by the engine
  virtual void on_create() {}                            ///< once, when first active
  virtual void on_first_frame() {}                       ///< once, before the first on_frame
  virtual void on_frame() {}                             ///< every frame
  virtual void on_physics_step() {}                      ///< every fixed 0.02 s of scaled time
  virtual void on_after_frame() {}                       ///< every frame, after all on_frame
  virtual void on_trigger_enter(Object& /*other*/) {}    ///< a trigger volume was entered
  virtual void on_trigger_leave(Object& /*other*/) {}    ///< a trigger volume was left
  virtual void on_collision(const Collision& /*hit*/) {} ///< a solid contact began
  virtual void on_background(bool /*going_away*/) {}     ///< the app left or regained the screen

  // [SECTION] operations
  /// Runs the named operation; false when this component has none of that
  /// name or the argument does not fit it.
  virtual bool call(std::string_view operation, const OperationArg& arg = {});
  /// Whether call(operation, arg) would find an operation that takes arg.
  [[nodiscard]] virtual bool accepts(std::string_view operation, const OperationArg& arg) const;
  [[nodiscard]] virtual std::vector<std::string_view> operation_names() const { return {}; }

  // [SECTION] timing helpers (scaled time; all end with this component's object)
  /// Runs the named operation once after `delay` scaled seconds.
  void invoke(std::string_view operation, double delay);
  /// Runs the named operation after `delay`, then every `rate` scaled seconds.
  void invoke_repeating(std::string_view operation, double delay, double rate);
  void cancel_invoke(std::string_view operation);
  void cancel_invoke();
  [[nodiscard]] bool is_invoking(std::string_view operation) const;
  void start_routine(Routine routine);

  // [SECTION] resting
  /// Leaves the frame pass: on_frame is not called until wake(). For a
  /// component with nothing to do each frame until something tells it; its
  /// other entry points (triggers, physics steps, operations) go on as before.
  /// One woken during a frame pass comes back from the next one.
  void rest();
  void wake();
  [[nodiscard]] bool resting() const { return resting_; }

  // [SECTION] engine hooks
  [[nodiscard]] virtual std::unique_ptr<Component> clone() const = 0;
  /// Walks the class's field list (see platform/fields.hpp).
  virtual void visit_fields(FieldVisitor& /*visitor*/) {}
  /// Adds the class's layout digest and its listed values to the state hash.
  virtual void hash_fields(StateHasher& hasher) const = 0;
  /// The members the field list leaves out, as text; empty when it is whole.
  [[nodiscard]] virtual std::string unlisted_fields() const = 0;
  /// The class name without namespaces, for scene dumps.
  [[nodiscard]] std::string type_name() const;
  /// The per-frame hooks this class overrides; a class not built on
  /// ComponentOf gets every hook.
  [[nodiscard]] virtual HookSteps hook_steps() const;

protected:
  /// A copy (of a template) is a new component: it keeps the settings but
  /// belongs to no object yet and has run none of its entry points.
  Component(const Component& other) : enabled_(other.enabled_) {}

private:
  friend class World;
  friend class Object;
  friend class Scheduler; // a delayed operation is called through call_or_log
  void call_or_log(const std::string& operation);
  /// Recomputes `runs_` after any of the flags it sums up changed.
  void refresh_runs();

  Object* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  // Started, enabled, and its object active and not being destroyed: kept up
  // to date so the per-frame loop reads one flag instead of the object too.
  bool runs_ = false;
  bool resting_ = false;
  bool in_frame_pass_ = false;       // in the World's frame list, or waiting to join it
  std::uint64_t creation_order_ = 0; // where the World's hook lists keep it
};

/// One named operation of component class T.
template <class T> struct Operation {
  using Plain = void (T::*)();
  using WithInt = void (T::*)(std::int32_t);
  using WithFloat = void (T::*)(float);
  using WithText = void (T::*)(const std::string&);
  std::string_view name;
  std::variant<Plain, WithInt, WithFloat, WithText> fn;
};

/// Base of every concrete component: gives it copying for templates and, when
/// T has `static auto operations()` returning Operation<T>s, calls by name.
template <class T> class ComponentOf : public Component {
public:
  [[nodiscard]] std::unique_ptr<Component> clone() const override {
    return std::make_unique<T>(static_cast<const T&>(*this));
  }

  void visit_fields(FieldVisitor& visitor) override {
    if constexpr (HasFields<T>) {
      visit_fields_of(static_cast<T&>(*this), visitor);
    }
  }

  void hash_fields(StateHasher& hasher) const override {
    hasher.add(layout_digest<T>);
    if constexpr (HasFields<T>) {
      hash_fields_of(static_cast<const T&>(*this), hasher);
    }
  }

  [[nodiscard]] std::string unlisted_fields() const override {
    std::vector<FieldSpan> spans;
    if constexpr (HasFields<T>) {
      spans = field_spans_of(static_cast<const T&>(*this));
    }
    return unlisted_bytes(spans, sizeof(Component), sizeof(T), alignof(T));
  }

  bool call(std::string_view operation, const OperationArg& arg = {}) override {
    if constexpr (requires { T::operations(); }) {
      for (const auto& op : T::operations()) {
        if (op.name == operation) {
          return dispatch(op, arg);
        }
      }
    }
    return false;
  }

  [[nodiscard]] bool accepts(std::string_view operation, const OperationArg& arg) const override {
    if constexpr (requires { T::operations(); }) {
      for (const auto& op : T::operations()) {
        if (op.name == operation) {
          return takes(op, arg);
        }
      }
    }
    return false;
  }

  // Read from T's own declarations (a hook T declares has a member pointer of
  // T's type, not Component's), and called without the virtual dispatch.
  [[nodiscard]] HookSteps hook_steps() const override {
    static_assert(std::is_final_v<T>, "a subclass of T overriding a hook T does not would be missed");
    HookSteps steps;
    if constexpr (!std::is_same_v<decltype(&T::on_physics_step), decltype(&Component::on_physics_step)>) {
      steps.physics_step = [](Component& c) { static_cast<T&>(c).on_physics_step(); };
    }
    if constexpr (!std::is_same_v<decltype(&T::on_frame), decltype(&Component::on_frame)>) {
      steps.frame = [](Component& c) { static_cast<T&>(c).on_frame(); };
    }
    if constexpr (!std::is_same_v<decltype(&T::on_after_frame), decltype(&Component::on_after_frame)>) {
      steps.after_frame = [](Component& c) { static_cast<T&>(c).on_after_frame(); };
    }
    if constexpr (!std::is_same_v<decltype(&T::on_background), decltype(&Component::on_background)>) {
      steps.background = [](Component& c, bool going_away) { static_cast<T&>(c).on_background(going_away); };
    }
    return steps;
  }

  [[nodiscard]] std::vector<std::string_view> operation_names() const override {
    std::vector<std::string_view> names;
    if constexpr (requires { T::operations(); }) {
      for (const auto& op : T::operations()) {
        names.push_back(op.name);
      }
    }
    return names;
  }

protected:
  ComponentOf() = default;
  ComponentOf(const ComponentOf&) = default;

private:
  // A plain operation ignores what a widget passes; the others need their kind.
  static bool takes(const Operation<T>& op, const OperationArg& arg) {
    using O = Operation<T>;
    return std::holds_alternative<typename O::Plain>(op.fn) ||
           (std::holds_alternative<typename O::WithInt>(op.fn) &&
            std::holds_alternative<std::int32_t>(arg)) ||
           (std::holds_alternative<typename O::WithFloat>(op.fn) && std::holds_alternative<float>(arg)) ||
           (std::holds_alternative<typename O::WithText>(op.fn) && std::holds_alternative<std::string>(arg));
  }

  bool dispatch(const Operation<T>& op, const OperationArg& arg) {
    if (!takes(op, arg)) {
      return false;
    }
    T& self = static_cast<T&>(*this);
    std::visit(
        [&](auto fn) {
          using Fn = decltype(fn);
          if constexpr (std::is_same_v<Fn, typename Operation<T>::Plain>) {
            (self.*fn)();
          } else if constexpr (std::is_same_v<Fn, typename Operation<T>::WithInt>) {
            (self.*fn)(std::get<std::int32_t>(arg));
          } else if constexpr (std::is_same_v<Fn, typename Operation<T>::WithFloat>) {
            (self.*fn)(std::get<float>(arg));
          } else {
            (self.*fn)(std::get<std::string>(arg));
          }
        },
        op.fn);
    return true;
  }
};

} // namespace tav
