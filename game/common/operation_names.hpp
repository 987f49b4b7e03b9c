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

template <auto Fn> consteval std::string_view listed_name() {
  using T = typename member_of<decltype(Fn)>::type;
  for (const auto& op : T::operations()) {
    const bool same = std::visit(
        [](auto listed) {
          if constexpr (std::is_same_v<decltype(listed), decltype(Fn)>) {
            return listed == Fn;
          } else {
            return false;
          }
        },
        op.fn);
    if (same) {
      return op.name;
    }
  }
  throw "not an operation its class lists";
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
