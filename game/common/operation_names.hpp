#pragma once
// Delayed calls and buttons name an operation by its listed name. Taking the
// name from the member function instead of spelling it makes a renamed or
// unlisted operation a build error, not a call that logs and does nothing.

#include "platform/component.hpp"
#include "platform/ui.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace tav::game {

namespace detail {
template <class> struct member_of;
template <class T, class F> struct member_of<F T::*> { using type = T; };

template <auto> struct member_tag {};

// Member pointers are told apart as template arguments: GCC cannot compare
// two different ones in a constant expression.
template <auto Fn> consteval std::string_view listed_name() {
  using T = typename member_of<decltype(Fn)>::type;
  constexpr auto ops = T::operations();
  std::string_view found;
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (
        [&] {
          constexpr auto listed = ops[I].fn;
          if constexpr (std::holds_alternative<decltype(Fn)>(listed)) {
            if constexpr (std::is_same_v<member_tag<std::get<decltype(Fn)>(listed)>, member_tag<Fn>>) {
              found = ops[I].name;
            }
          }
        }(),
        ...);
  }
  (std::make_index_sequence<ops.size()>{});
  if (found.empty()) {
    throw "not an operation its class lists";
  }
  return found;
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
