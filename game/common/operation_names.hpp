#pragma once
// Delayed calls and buttons name an operation by its listed name. Taking the
// name from the member function instead of spelling it makes a renamed or
// unlisted operation a build error, not a call that logs and does nothing.

#include "platform/component.hpp"
#include "platform/ui.hpp"

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace tav::game {

namespace detail {
template <class> struct member_of;
template <class T, class F> struct member_of<F T::*> { using type = T; };

template <auto V> struct constant {};

// Compares member functions as template arguments: GCC cannot evaluate ==
// between two different member function pointers while it compiles, so a
// plain comparison found only the first operation of each shape.
template <auto Fn, std::size_t I> consteval bool lists_at() {
  using T = typename member_of<decltype(Fn)>::type;
  constexpr auto listed = T::operations()[I].fn;
  if constexpr (std::holds_alternative<decltype(Fn)>(listed)) {
    constexpr auto fn = std::get<decltype(Fn)>(listed);
    return std::is_same_v<constant<fn>, constant<Fn>>;
  } else {
    return false;
  }
}

template <auto Fn> consteval std::string_view listed_name() {
  using T = typename member_of<decltype(Fn)>::type;
  constexpr auto ops = T::operations();
  const std::string_view name = [&]<std::size_t... I>(std::index_sequence<I...>) {
    std::string_view found;
    ((found = found.empty() && lists_at<Fn, I>() ? ops[I].name : found), ...);
    return found;
  }
  (std::make_index_sequence<ops.size()>{});
  if (name.empty()) {
    throw "not an operation its class lists";
  }
  return name;
}
} // namespace detail

/// The name `T::operations()` lists for member function `Fn`, found when the
/// code compiles; `operations()` has to be constexpr for that.
template <auto Fn> inline constexpr std::string_view operation_name = detail::listed_name<Fn>();

/// A button or slider binding to operation `Fn` of `target`.
template <auto Fn>
[[nodiscard]] Binding bind_operation(typename detail::member_of<decltype(Fn)>::type& target,
                                     OperationArg argument = {}) {
  return tav::bind(target, std::string(operation_name<Fn>), std::move(argument));
}

} // namespace tav::game
