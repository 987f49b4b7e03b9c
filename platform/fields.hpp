#pragma once
// Field lists. Every component and every process-wide record names its data
// members once, in `static constexpr auto fields()`, and everything that needs
// to see inside a type reads that one list: the simulator's views and `set`,
// the state hash, the check of scene-supplied configuration, and the
// remapping of references when a template is copied.
//
//   class Light final : public ComponentOf<Light> {
//   public:
//     Color color = white;
//     float intensity = 1.0F;
//     static constexpr auto fields() {
//       return std::tuple{field("colour", &Light::color), field("intensity", &Light::intensity)};
//     }
//   };
//
// The listed name is the name scripts use ("colour", not the member's
// spelling). A member that is not listed is invisible to all of them, which
// is why a test checks each type's list against its layout.
//
// [SECTION] what a field is
// [SECTION] erased views of references and enumerations
// [SECTION] visitors
// [SECTION] walking a list

#include "platform/assets.hpp"
#include "platform/handle.hpp"
#include "platform/math.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

namespace tav {

class Component;
class Object;
struct Binding;

// [SECTION] what a field is

enum class FieldRole : std::uint8_t {
  state,     ///< the component's own value; scripts may read and set it
  config,    ///< supplied by the scene; creation reports it once when missing
  read_only, ///< shown but never set by name (process-wide references)
};

/// One entry of a field list: a name and a member of T (or of a base of T).
template <class T, class M> struct FieldDef {
  std::string_view name;
  M T::*member;
  FieldRole role;
};

template <class T, class M>
constexpr FieldDef<T, M> field(std::string_view name, M T::*member, FieldRole role = FieldRole::state) {
  return {name, member, role};
}

struct FieldInfo {
  std::string_view name; ///< empty for the elements of a list
  FieldRole role = FieldRole::state;
};

/// The names of an enumeration's values, in the order of their numbers from 0.
/// Specialise it beside an enum that a component holds as a field, its
/// `names` made by names_of from rows that pair each value with its name.
template <class E> struct EnumNames;

/// One value of an enumeration and the name scripts and scenes call it by.
template <class E> struct NameRow {
  E value;
  std::string_view name;
};

/// Where a name table first goes wrong: the first row whose value is not its
/// index, or the number of rows when none is.
template <class Rows> consteval std::size_t first_misplaced_row(const Rows& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (static_cast<std::size_t>(rows[i].value) != i) {
      return i;
    }
  }
  return rows.size();
}

/// Carries the value a name table lacks into the compiler's message.
template <auto Value, bool Named> struct NameRowFor { static constexpr bool present = Named; };

/// The names of `Rows`, one row per value of its enumeration in the order of
/// their numbers, up to the enumeration's `count`. A value added without its
/// row, or a row out of place, stops the build with a message naming the value
/// (`NameRowFor<tav::Model::..., false>`), so no later value takes its name.
template <const auto& Rows> consteval auto names_of() {
  using E = std::remove_cvref_t<decltype(Rows[0].value)>;
  constexpr std::size_t rows = Rows.size();
  constexpr std::size_t count = static_cast<std::size_t>(E::count);
  constexpr std::size_t first = first_misplaced_row(Rows);
  static_assert(NameRowFor < static_cast<E>(first < count ? first : count),
                first == rows && rows == count > ::present,
                "this value has no row in its name table, or its row is out of place");
  std::array<std::string_view, rows> names{};
  for (std::size_t i = 0; i < rows; ++i) {
    names[i] = Rows[i].name;
  }
  return names;
}

// [SECTION] erased views of references and enumerations

/// A Ref<X> seen without X, so one visitor handles references of every type.
struct RefSlot {
  void* ref = nullptr;
  bool to_object = false; ///< X is Object: the reference names an object, not a component
  std::string_view (*target_kind)() = nullptr;
  ObjectId (*object_id)(const void* ref) = nullptr;
  const World* (*world)(const void* ref) = nullptr;
  bool (*live)(const void* ref) = nullptr;
  /// The target component, or nullptr (also for object references).
  Component* (*component)(const void* ref) = nullptr;
  /// Points the reference at `object` (to_object) or at `component` on it;
  /// false when that component is not an X.
  bool (*point_at)(void* ref, const World& world, ObjectId id, Object* object,
                   Component* component) = nullptr;
  void (*clear)(void* ref) = nullptr;

  template <class X> static RefSlot of(Ref<X>& ref);
};

/// An enumeration field as its number and its names.
struct EnumSlot {
  void* value = nullptr;
  std::span<const std::string_view> names;
  std::size_t (*get)(const void* value) = nullptr;
  void (*set)(void* value, std::size_t number) = nullptr;

  template <class E> static EnumSlot of(E& value);
};

// [SECTION] visitors

/// Every kind of leaf a field list may hold. Lists (std::vector) and nested
/// structs with their own fields() are walked through enter() and leave().
using FieldValue = std::variant<std::int32_t*, std::uint32_t*, float*, double*, bool*, std::string*, Color*,
                                Vec3*, UiRect*, SpriteRef*, MaterialRef*, Binding*, RefSlot, EnumSlot>;

class FieldVisitor {
public:
  FieldVisitor() = default;
  FieldVisitor(const FieldVisitor&) = delete;
  FieldVisitor& operator=(const FieldVisitor&) = delete;
  virtual ~FieldVisitor() = default;

  virtual void field(const FieldInfo& info, const FieldValue& value) = 0;
  /// The elements of a list (is_list) or the fields of a nested struct follow, up to leave().
  virtual void enter(const FieldInfo& info, bool is_list) = 0;
  virtual void leave() = 0;
};

/// Whether T declares a field list.
template <class T>
concept HasFields = requires {
  T::fields();
};

/// One listed member's place in its object, for the layout check.
struct FieldSpan {
  std::string_view name;
  std::size_t offset;
  std::size_t size;
  std::size_t align;
};

// [SECTION] walking a list

template <HasFields T> void visit_fields_of(T& self, FieldVisitor& visitor);

/// A member that walks its own fields (one whose type is the engine's own, kept out of sight).
template <class T>
concept WalksItself = requires(T& value, FieldVisitor& visitor) {
  value.visit_fields(visitor);
};

namespace detail {

template <class M> struct is_ref : std::false_type {};
template <class X> struct is_ref<Ref<X>> : std::true_type {};
template <class M> struct is_vector : std::false_type {};
template <class E, class A> struct is_vector<std::vector<E, A>> : std::true_type {};

template <class M>
concept Leaf =
    std::is_same_v<M, std::int32_t> || std::is_same_v<M, std::uint32_t> || std::is_same_v<M, float> ||
    std::is_same_v<M, double> || std::is_same_v<M, bool> || std::is_same_v<M, std::string> ||
    std::is_same_v<M, Color> || std::is_same_v<M, Vec3> || std::is_same_v<M, UiRect> ||
    std::is_same_v<M, SpriteRef> || std::is_same_v<M, MaterialRef> || std::is_same_v<M, Binding>;

template <class M> void visit_member(FieldVisitor& visitor, const FieldInfo& info, M& value) {
  if constexpr (Leaf<M>) {
    visitor.field(info, FieldValue(&value));
  } else if constexpr (is_ref<M>::value) {
    visitor.field(info, FieldValue(RefSlot::of(value)));
  } else if constexpr (std::is_enum_v<M>) {
    visitor.field(info, FieldValue(EnumSlot::of(value)));
  } else if constexpr (is_vector<M>::value) {
    static_assert(!std::is_same_v<typename M::value_type, bool>, "a list of flags cannot be visited");
    visitor.enter(info, true);
    for (auto& element : value) {
      visit_member(visitor, FieldInfo{{}, info.role}, element);
    }
    visitor.leave();
  } else if constexpr (HasFields<M>) {
    visitor.enter(info, false);
    visit_fields_of(value, visitor);
    visitor.leave();
  } else if constexpr (WalksItself<M>) {
    visitor.enter(info, false);
    value.visit_fields(visitor);
    visitor.leave();
  } else {
    static_assert(HasFields<M>, "this kind of member cannot be listed as a field");
  }
}

template <class X> std::string_view ref_target_kind() {
  if constexpr (std::is_same_v<X, Object>) {
    return "object";
  } else {
    return "component";
  }
}

} // namespace detail

template <HasFields T> void visit_fields_of(T& self, FieldVisitor& visitor) {
  std::apply(
      [&](const auto&... def) {
        (detail::visit_member(visitor, FieldInfo{def.name, def.role}, self.*(def.member)), ...);
      },
      T::fields());
}

/// Where each listed member of `self` lies, sorted by offset.
template <HasFields T> std::vector<FieldSpan> field_spans_of(const T& self) {
  std::vector<FieldSpan> spans;
  const auto* base = reinterpret_cast<const unsigned char*>(&self); // NOLINT: byte offsets of members
  std::apply(
      [&](const auto&... def) {
        (spans.push_back(FieldSpan{
             def.name,
             static_cast<std::size_t>(reinterpret_cast<const unsigned char*>(&(self.*(def.member))) - base),
             sizeof(self.*(def.member)), alignof(std::remove_cvref_t<decltype(self.*(def.member))>)}),
         ...);
      },
      T::fields());
  std::sort(spans.begin(), spans.end(),
            [](const FieldSpan& a, const FieldSpan& b) { return a.offset < b.offset; });
  return spans;
}

/// Names the bytes of an object of `size` from `from` on that no listed
/// member covers beyond alignment padding; empty when the list is whole.
std::string unlisted_bytes(std::span<const FieldSpan> spans, std::size_t from, std::size_t size,
                           std::size_t align);

/// Points `ref` at `object` (id `id` in `world`), or at `component` on it
/// when X is a component type.
template <class X>
bool point_ref_at(Ref<X>& ref, const World& world, ObjectId id, Object* object, Component* component) {
  if constexpr (std::is_same_v<X, Object>) {
    ref = Ref<X>(world, id, object);
    return true;
  } else {
    auto* typed = dynamic_cast<X*>(component);
    if (typed == nullptr) {
      return false;
    }
    ref = Ref<X>(world, id, typed);
    return true;
  }
}

template <class X> RefSlot RefSlot::of(Ref<X>& ref) {
  RefSlot slot;
  slot.ref = &ref;
  slot.to_object = std::is_same_v<X, Object>;
  slot.target_kind = &detail::ref_target_kind<X>;
  slot.object_id = [](const void* r) { return static_cast<const Ref<X>*>(r)->object_id(); };
  slot.world = [](const void* r) { return static_cast<const Ref<X>*>(r)->world(); };
  slot.live = [](const void* r) { return static_cast<bool>(*static_cast<const Ref<X>*>(r)); };
  slot.component = [](const void* r) -> Component* {
    if constexpr (std::is_same_v<X, Object>) {
      return nullptr;
    } else {
      return static_cast<const Ref<X>*>(r)->get();
    }
  };
  slot.point_at = [](void* r, const World& world, ObjectId id, Object* object, Component* component) {
    return point_ref_at(*static_cast<Ref<X>*>(r), world, id, object, component);
  };
  slot.clear = [](void* r) { static_cast<Ref<X>*>(r)->reset(); };
  return slot;
}

template <class E> EnumSlot EnumSlot::of(E& value) {
  EnumSlot slot;
  slot.value = &value;
  slot.names = std::span<const std::string_view>(EnumNames<E>::names);
  slot.get = [](const void* v) { return static_cast<std::size_t>(*static_cast<const E*>(v)); };
  slot.set = [](void* v, std::size_t number) { *static_cast<E*>(v) = static_cast<E>(number); };
  return slot;
}

} // namespace tav
