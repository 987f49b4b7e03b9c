#pragma once
// The state hash's walk of a field list, worked out when the type is compiled.
// Only the values go into the hash, a word at a time; the type, the names of
// its fields and how they nest go in as one word per object, a digest the
// compiler reckons once per type. (Hashing the names of every field of every
// component on every call cost more than all the values together.)

#include "platform/fields.hpp"
#include "platform/hash.hpp"

#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace tav {

// Their types are complete only in the engine's sources.
void hash_value(StateHasher& h, const Binding& value);
/// A reference: whether it names something live and, if so, its object's handle.
void hash_reference(StateHasher& h, bool live, ObjectId id);

inline void hash_value(StateHasher& h, std::int32_t value) { h.add(value); }
inline void hash_value(StateHasher& h, std::uint32_t value) { h.add(static_cast<std::uint64_t>(value)); }
inline void hash_value(StateHasher& h, float value) { h.add(value); }
inline void hash_value(StateHasher& h, double value) { h.add(value); }
inline void hash_value(StateHasher& h, bool value) { h.add(value); }
inline void hash_value(StateHasher& h, const std::string& value) { h.add(std::string_view{value}); }
inline void hash_value(StateHasher& h, const Color& c) {
  h.add(c.r, c.g);
  h.add(c.b, c.a);
}
inline void hash_value(StateHasher& h, const Vec3& v) {
  h.add(v.x, v.y);
  h.add(v.z);
}
inline void hash_value(StateHasher& h, const UiRect& r) {
  h.add(r.x, r.y);
  h.add(r.w, r.h);
}
inline void hash_value(StateHasher& h, const SpriteRef& s) {
  h.add(s ? std::string_view{s->name} : std::string_view{});
  if (s) {
    hash_value(h, s->tint);
  }
}
inline void hash_value(StateHasher& h, const MaterialRef& m) {
  h.add(m ? std::string_view{m->name} : std::string_view{});
  if (m) {
    hash_value(h, m->color);
  }
}

template <HasFields T> void hash_fields_of(const T& self, StateHasher& h);

namespace detail {

/// FNV-1a over text, for digests the compiler works out.
constexpr std::uint64_t digest_text(std::uint64_t d, std::string_view text) {
  for (const char c : text) {
    d = (d ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
  }
  return d;
}

/// T's name as the compiler spells it ("tav::Light"), read from the
/// signature of this function, which names T the same way in GCC and Clang.
template <class T> constexpr std::string_view type_text() {
  const std::string_view signature = __PRETTY_FUNCTION__;
  const std::size_t from = signature.find("T = ") + 4;
  return signature.substr(from, signature.find_first_of(";]", from) - from);
}

/// Each kind of leaf by a name of its own: how a compiler spells the
/// standard library's types (std::string, std::shared_ptr) differs from one
/// library to the next, and the hash should not.
template <class M> constexpr std::string_view leaf_kind() {
  if constexpr (std::is_same_v<M, std::int32_t>) {
    return "i32";
  } else if constexpr (std::is_same_v<M, std::uint32_t>) {
    return "u32";
  } else if constexpr (std::is_same_v<M, float>) {
    return "f32";
  } else if constexpr (std::is_same_v<M, double>) {
    return "f64";
  } else if constexpr (std::is_same_v<M, bool>) {
    return "bool";
  } else if constexpr (std::is_same_v<M, std::string>) {
    return "text";
  } else if constexpr (std::is_same_v<M, Color>) {
    return "colour";
  } else if constexpr (std::is_same_v<M, Vec3>) {
    return "vec3";
  } else if constexpr (std::is_same_v<M, UiRect>) {
    return "rect";
  } else if constexpr (std::is_same_v<M, SpriteRef>) {
    return "sprite";
  } else if constexpr (std::is_same_v<M, MaterialRef>) {
    return "material";
  } else {
    static_assert(std::is_same_v<M, Binding>, "a leaf kind without a name");
    return "binding";
  }
}

template <class M> struct ref_target;
template <class X> struct ref_target<Ref<X>> { using type = X; };

template <class M> constexpr std::uint64_t member_digest(std::uint64_t d);

template <HasFields T> constexpr std::uint64_t fields_digest(std::uint64_t d) {
  std::apply(
      [&](const auto&... def) {
        ((d = member_digest<std::remove_cvref_t<decltype(std::declval<T&>().*(def.member))>>(
              digest_text(d, def.name))),
         ...);
      },
      T::fields());
  return d;
}

// The kind of each member is part of the layout, so a field that changes
// kind (or a struct that becomes a list) changes the digest.
template <class M> constexpr std::uint64_t member_digest(std::uint64_t d) {
  if constexpr (is_vector<M>::value) {
    return member_digest<typename M::value_type>(digest_text(d, "["));
  } else if constexpr (Leaf<M>) {
    return digest_text(d, leaf_kind<M>());
  } else if constexpr (is_ref<M>::value) {
    return digest_text(digest_text(d, "ref "), type_text<typename ref_target<M>::type>());
  } else if constexpr (std::is_enum_v<M>) {
    return digest_text(d, type_text<M>());
  } else if constexpr (!HasFields<M> && WalksItself<M>) {
    // Its fields are the engine's, out of sight here: its name stands for them.
    return digest_text(digest_text(d, "{"), type_text<M>());
  } else {
    return digest_text(fields_digest<M>(digest_text(d, "{")), "}");
  }
}

template <class M> void hash_member(StateHasher& h, const M& value) {
  if constexpr (Leaf<M>) {
    hash_value(h, value);
  } else if constexpr (is_ref<M>::value) {
    hash_reference(h, static_cast<bool>(value), value.object_id());
  } else if constexpr (std::is_enum_v<M>) {
    h.add(static_cast<std::uint64_t>(value));
  } else if constexpr (is_vector<M>::value) {
    h.add(static_cast<std::uint64_t>(value.size()));
    for (const auto& element : value) {
      hash_member(h, element);
    }
  } else if constexpr (!HasFields<M> && WalksItself<M>) {
    value.hash_fields(h);
  } else {
    hash_fields_of(value, h);
  }
}

} // namespace detail

namespace detail {
template <class T> constexpr std::uint64_t layout_digest_of() {
  std::uint64_t d = digest_text(0xcbf29ce484222325ULL, type_text<T>());
  if constexpr (HasFields<T>) {
    d = fields_digest<T>(d);
  }
  return d;
}
} // namespace detail

/// One word that changes whenever T, its listed fields' names or their kinds
/// do; a constant, so working it out costs nothing when hashing.
template <class T> inline constexpr std::uint64_t layout_digest = detail::layout_digest_of<T>();

/// Every listed value of `self`, in the order of its list.
template <HasFields T> void hash_fields_of(const T& self, StateHasher& h) {
  std::apply([&](const auto&... def) { (detail::hash_member(h, self.*(def.member)), ...); }, T::fields());
}

} // namespace tav
