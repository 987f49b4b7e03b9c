#pragma once
// What the engine does with field lists: move references into a copy, and
// name the scene-supplied ones that are missing. (The state hash's walk is
// platform/field_hash.hpp.)

#include "platform/component.hpp"
#include "platform/globals.hpp"

#include <string>

namespace tav {

/// Points every reference of `copy` that names an object of the copied
/// template (or a component on one) at its counterpart in the copy.
void remap_into_copy(Component& copy, const CloneMap& map);

/// The names of the configuration fields the scene left empty, ", "-separated.
[[nodiscard]] std::string missing_configuration(Component& component);

} // namespace tav
