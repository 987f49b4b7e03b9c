/*
 * Feeds references and bindings into a state hasher in a fixed order.
 */
#include "platform/field_hash.hpp"

#include "platform/ui.hpp"

#include <type_traits>
#include <variant>

namespace tav {

void hash_reference(StateHasher& h, bool live, ObjectId id) {
  // A dead reference adds only false, so its stale id cannot change the hash.
  h.add(live);
  if (live) {
    // Index 3 with generation 2 gives 0x200000003.
    h.add(static_cast<std::uint64_t>(id.index) | (static_cast<std::uint64_t>(id.generation) << 32U));
  }
}

void hash_value(StateHasher& h, const Binding& value) {
  h.add(std::string_view{value.operation});
  hash_reference(h, static_cast<bool>(value.target), value.target.object_id());
  // The index tells apart arguments of different types, including the empty one.
  h.add(static_cast<std::uint64_t>(value.argument.index()));
  std::visit(
      [&h](const auto& arg) {
        using A = std::decay_t<decltype(arg)>;
        if constexpr (std::is_same_v<A, std::string>) {
          h.add(std::string_view{arg});
        } else if constexpr (!std::is_same_v<A, std::monostate>) {
          h.add(arg);
        }
      },
      value.argument);
}

} // namespace tav
