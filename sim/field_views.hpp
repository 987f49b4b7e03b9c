#pragma once
// Components and records as scripts see them, read from their field lists:
// one JSON object of listed names, and setting one listed field from the
// text of a script word.

#include "platform/component.hpp"
#include "platform/globals.hpp"
#include "platform/world.hpp"

#include "sim/json.hpp"

#include <string_view>

namespace tav::sim {

/// Every listed field by its listed name; nested structs and lists as JSON
/// objects and arrays, references as the path of their object.
[[nodiscard]] json fields_view(Component& component);
[[nodiscard]] json fields_view(Record& record);

/// Sets the listed field `name` ("field" or "group.field") from `text`: a
/// number, true/false, a text, an enumeration's name, JSON for a colour, a
/// vector or a rect, an object path (or "null") for a reference. `owner`
/// names the component or record in errors. Throws CommandError when there is
/// no such field, it is read-only, or the text does not fit it.
void set_listed_field(Component& component, std::string_view name, std::string_view text);
void set_listed_field(Record& record, std::string_view name, std::string_view text, const World& world);

} // namespace tav::sim
