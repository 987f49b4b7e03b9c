#pragma once
// What the engine does with field lists: hash them, move references into a
// copy, and name the scene-supplied ones that are missing.

#include "platform/component.hpp"
#include "platform/globals.hpp"
#include "platform/hash.hpp"

#include <string>

namespace tav {

/// Every listed field, by name and value; references by the slot and
/// generation of their object, assets by name.
void hash_fields(Component& component, StateHasher& hasher);
void hash_fields(Record& record, StateHasher& hasher);

/// Points every reference of `copy` that names an object of the copied
/// template (or a component on one) at its counterpart in the copy.
void remap_into_copy(Component& copy, const CloneMap& map);

/// The names of the configuration fields the scene left empty, ", "-separated.
[[nodiscard]] std::string missing_configuration(Component& component);

} // namespace tav
