#pragma once
// JSON views of the process state: what the query commands answer and what
// `expect` and `until` select fields from. Each view is the whole truth about
// its subject as far as a script can see it, so a field path into the view
// reaches everything.

#include "platform/process.hpp"
#include "platform/ui.hpp"

#include "sim/json.hpp"

#include <string>
#include <string_view>

namespace tav::sim {

/// The object at `path`; throws CommandError naming the part of the path that
/// does exist when it does not.
[[nodiscard]] Object& find_object(World& world, std::string_view path);

/// Flags, transform, children's names, component names, then the widget
/// fields flat (the first of each kind) and one section per known component
/// type with all its fields ("Text", "Image", "Button", "Light", ...).
[[nodiscard]] json object_view(const Object& object);
/// What a button press or value change calls: operation, argument, target type.
[[nodiscard]] json binding_view(const Binding& binding);
/// Name, own active flag, component names, label text and children, recursively.
[[nodiscard]] json tree_view(const Object& object);
/// Every root object's tree, in creation order.
[[nodiscard]] json scene_view(const World& world);

/// Scene index and name, time scale, frame, unscaled and scaled time, pending load, background.
[[nodiscard]] json state_view(Process& process);
/// Sky material, ambient colour and fog.
[[nodiscard]] json render_view(Process& process);
[[nodiscard]] json audio_view(Process& process);

[[nodiscard]] json store_entry_view(const Store& store, std::string_view key);
/// Every key with its kind and value, sorted by key.
[[nodiscard]] json store_view(const Store& store);

/// A record's fields by name, in the record's own order.
[[nodiscard]] json record_view(Record& record);
/// The ad placement calls in order, their counts and total.
[[nodiscard]] json ads_view(Process& process);

/// The value at a '.'-separated path of keys and list indices, or nullptr.
[[nodiscard]] const json* select(const json& value, std::string_view path);
/// The field at `field` of `view` (all of it when empty); throws CommandError
/// naming `what` and, for a top-level field, the fields there are.
[[nodiscard]] json pick(const json& view, const std::string& field, const std::string& what);

} // namespace tav::sim
