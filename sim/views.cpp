/*
 * Builds JSON snapshots of objects, scenes, process state, the store and records, and finds single
 * values inside them by path. An object's view is put together in layers: fixed facts first, then
 * a section for each component type, then flat shortcuts copied out of those sections, so the
 * order of these steps matters. Tree and scene views are a lighter form that recurses through the
 * children instead of listing their names. The views hold copies, so a view does not follow later
 * changes in the process, whereas select returns a pointer into the JSON it was given.
 */
#include "sim/views.hpp"

#include "platform/animation.hpp"
#include "platform/ui.hpp"
#include "platform/vehicle.hpp"
#include "sim/command_error.hpp"
#include "sim/field_views.hpp"
#include "sim/values.hpp"

#include <array>
#include <cstdio>
#include <string>

namespace tav::sim {

// [SECTION] objects

Object& find_object(World& world, std::string_view path) {
  // Refused separately, since the search for the longest good prefix below would have nothing to
  // name.
  if (path.empty()) {
    throw CommandError("an object path is needed");
  }
  if (Object* found = world.find(path)) {
    return *found;
  }
  // Report the longest prefix that exists, which is usually where the typo is.
  std::size_t good = 0;
  // Tries each prefix that ends before a slash, shortest first, and stops at the first one
  // missing. For "a/b/c" with only "a" present, good ends at 1 and the message says that 'a' has
  // no child 'b'.
  for (std::size_t slash = path.find('/'); slash != std::string_view::npos;
       slash = path.find('/', slash + 1)) {
    if (world.find(path.substr(0, slash)) == nullptr) {
      break;
    }
    good = slash;
  }
  // No prefix was accepted, so the first part of the path is what gets reported as missing.
  if (good == 0) {
    throw NoSuchObject("no object '" + std::string(path) + "' (no root object named '" +
                       std::string(path.substr(0, path.find('/'))) + "')");
  }
  // When the missing part is the last one, no further slash is found and the count becomes huge;
  // substr cuts it at the end of the text, so "a/x" still names 'x'.
  throw NoSuchObject("no object '" + std::string(path) + "' ('" + std::string(path.substr(0, good)) +
                     "' has no child '" +
                     std::string(path.substr(good + 1, path.find('/', good + 1) - good - 1)) + "')");
}

namespace {

json argument_view(const OperationArg& argument) {
  return std::visit(
      [](const auto& value) -> json {
        using T = std::decay_t<decltype(value)>;
        // An operation without an argument holds monostate, which is shown as null. Floats go
        // through float_json to print short, and the other kinds convert to JSON by themselves.
        if constexpr (std::is_same_v<T, std::monostate>) {
          return nullptr;
        } else if constexpr (std::is_same_v<T, float>) {
          return float_json(value);
        } else {
          return value;
        }
      },
      argument);
}

// An animator's parameters by name, booleans as true or false:
// `Animator.parameters.help == true`.
json parameters_view(const Animator& animator) {
  json by_name = json::object();
  for (const AnimatorParameter& parameter : animator.parameters) {
    if (parameter.kind == AnimatorParameterKind::boolean) {
      // A parameter's value is a number whatever its kind, so booleans are converted here;
      // otherwise comparing one with true would fail.
      by_name[parameter.name] = parameter.value != 0;
    } else {
      by_name[parameter.name] = parameter.value;
    }
  }
  return by_name;
}

// Enabled first, then the class's listed fields.
json component_section(Component& component) {
  json section = {{"enabled", component.enabled()}};
  // Merges the fields into the section already started; a listed field that was itself called
  // "enabled" would replace the one above.
  section.update(fields_view(component));
  if (const auto* animator = dynamic_cast<const Animator*>(&component)) {
    section["parameters"] = parameters_view(*animator);
  }
  return section;
}

bool is_widget(const Component& component) { return dynamic_cast<const Widget*>(&component) != nullptr; }

// The flat shortcuts: what a tester means by "the text" or "the value" of an
// object that carries one widget of each kind at most.
void add_widget_shortcuts(json& view, const Object& object) {
  // A copy, not a pointer: the view grows below and may move its members.
  json first_enabled;
  bool has_widget = false;
  for (const auto& component : object.components()) {
    if (is_widget(*component)) {
      // Relies on object_view having added the component sections already; the value is taken from
      // there and not from the component.
      first_enabled = view[component->type_name()]["enabled"];
      has_widget = true;
      break;
    }
  }
  if (!has_widget) {
    return;
  }
  // Copies a field only if its section exists and the flat name is still free. The first copy
  // therefore wins, and the order of the calls below sets the priority: on an object with both
  // Text and Image, "colour" is the text's.
  const auto copy = [&view](const char* section, const char* field, const char* as) {
    if (view.contains(section) && !view.contains(as)) {
      view[as] = view[section][field];
    }
  };
  copy("Text", "text", "text");
  copy("Text", "colour", "colour");
  copy("Image", "colour", "colour");
  copy("Image", "sprite", "sprite");
  copy("Image", "fill", "fill");
  // An Image's own flag is preferred for "enabled". Without an Image, the flag of the first widget
  // in component order is used.
  copy("Image", "enabled", "enabled");
  if (!view.contains("enabled")) {
    view["enabled"] = first_enabled;
  }
  copy("Button", "interactable", "interactable");
  if (view.contains("Button")) {
    // The operation sits one level deeper, inside the click binding, so the helper above cannot
    // fetch it.
    view["operation"] = view["Button"]["on_click"]["operation"];
  }
  copy("Slider", "value", "value");
  copy("Toggle", "on", "on");
}

json component_names(const Object& object) {
  json names = json::array();
  for (const auto& component : object.components()) {
    names.push_back(component->type_name());
  }
  return names;
}

} // namespace

json binding_view(const Binding& binding) {
  // The target is held by reference and may be gone or never set; the view then shows a null
  // target but still tells the operation and argument.
  const Component* target = binding.target.get();
  return {{"operation", binding.operation},
          {"argument", argument_view(binding.argument)},
          {"target", target != nullptr ? json(target->type_name()) : json(nullptr)}};
}

json object_view(const Object& object) {
  json children = json::array();
  for (const Object* child : object.children()) {
    children.push_back(child->name());
  }
  // Position, rotation and scale come from the object's own transform, with world_position beside
  // them for the place in the scene. Child objects appear by name only, which keeps the view from
  // growing with the tree below.
  json view = {
      {"path", object.path()},
      {"name", object.name()},
      {"tag", object.tag()},
      {"active_self", object.active_self()},
      {"active_in_hierarchy", object.active_in_hierarchy()},
      {"position", vec_json(object.transform().position)},
      {"rotation", vec_json(object.transform().euler_degrees())},
      {"scale", vec_json(object.transform().scale)},
      {"world_position", vec_json(object.world_position())},
      {"children", std::move(children)},
      {"components", component_names(object)},
  };
  for (const auto& component : object.components()) {
    // The first component of each type speaks for the object.
    view.emplace(component->type_name(), component_section(*component));
  }
  // Has to come last: the shortcuts are copied out of the sections added by the loop above.
  add_widget_shortcuts(view, object);
  return view;
}

json tree_view(const Object& object) {
  json node = {
      {"name", object.name()}, {"active", object.active_self()}, {"components", component_names(object)}};
  // The "text" key is present only on nodes with a Text component, so its absence differs from an
  // empty label.
  if (const auto* text = object.get<Text>()) {
    node["text"] = text->text;
  }
  json children = json::array();
  for (const Object* child : object.children()) {
    children.push_back(tree_view(*child));
  }
  node["children"] = std::move(children);
  return node;
}

// An array with one tree for each root; a world without objects gives an empty array, not null.
json scene_view(const World& world) {
  json roots = json::array();
  for (const Object* root : world.roots()) {
    roots.push_back(tree_view(*root));
  }
  return roots;
}

// [SECTION] process

json state_view(Process& process) {
  const Clock& clock = process.clock();
  const SceneManager& scenes = process.scenes();
  // An optional, so a pending scene with index 0 is shown as 0 and only the lack of a pending load
  // as null.
  const auto pending = scenes.pending();
  return {
      {"scene", scenes.active_index()},
      {"scene_name", std::string(scenes.active_name())},
      {"pending", pending ? json(*pending) : json(nullptr)},
      {"time_scale", float_json(clock.time_scale())},
      {"frame", clock.frame()},
      {"frame_time", clock.frame_time()},
      {"unscaled_time", clock.unscaled_time()},
      {"time", clock.time()},
      {"delta_time", clock.delta_time()},
      {"background", process.in_background()},
      {"saving_failed", process.saving_failed()},
  };
}

json render_view(Process& process) {
  const RenderSettings& render = process.render();
  // Without a skybox both its name and its colour are null, so a script can tell that from a black
  // sky.
  return {{"skybox", render.skybox ? json(render.skybox->name) : json(nullptr)},
          {"skybox_colour", render.skybox ? colour_json(render.skybox->color) : json(nullptr)},
          {"ambient_sky_colour", colour_json(render.ambient_sky_color)},
          {"fog", render.fog},
          {"fog_colour", colour_json(render.fog_color)}};
}

json audio_view(Process& process) { return {{"master_volume", float_json(process.audio().master_volume())}}; }

// [SECTION] store and records

json store_entry_view(const Store& store, std::string_view key) {
  const auto value = store.get(key);
  if (!value) {
    // The game reads a missing key as 0, 0.0 or ""; a script sees that it is missing.
    return {{"key", key}, {"exists", false}, {"kind", nullptr}, {"value", nullptr}};
  }
  return {
      {"key", key}, {"exists", true}, {"kind", kind_name(kind_of(*value))}, {"value", stored_json(*value)}};
}

json store_view(const Store& store) {
  json entries = json::object();
  for (const auto& [key, value] : store.entries()) {
    // Keyed by the entry's name, with the same kind and value as store_entry_view gives. There is
    // no "exists" flag, because only keys that are present are visited.
    entries[key] = {{"kind", kind_name(kind_of(value))}, {"value", stored_json(value)}};
  }
  return entries;
}

json record_view(Record& record) { return fields_view(record); }

json ads_view(Process& process) {
  const auto& calls = process.ads().calls();
  json counts = json::object();
  for (const std::string_view call : calls) {
    // A call not counted yet starts from the default 0. The calls show, show, hide give counts of
    // 2 and 1 and a total of 3.
    counts[std::string(call)] = counts.value(std::string(call), 0) + 1;
  }
  return {{"calls", calls}, {"counts", std::move(counts)}, {"total", calls.size()}};
}

// [SECTION] selection

const json* select(const json& value, std::string_view path) {
  // Walks down one part at a time, using a part as a key in an object and as an index in an array:
  // "children.0" is the first child's name in an object view. An empty path returns the whole
  // value. The result points into `value`, so it must not outlive it. A key that itself contains a
  // dot cannot be reached.
  const json* at = &value;
  while (!path.empty()) {
    const std::size_t dot = path.find('.');
    const std::string_view part = path.substr(0, dot);
    // The last part has to be handled apart: npos + 1 wraps to 0, and substr would hand back the
    // same path again instead of ending the walk.
    path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
    if (at->is_object()) {
      const auto found = at->find(part);
      if (found == at->end()) {
        return nullptr;
      }
      at = &*found;
    } else if (at->is_array()) {
      const auto index = parse_int64(part);
      // Negative indices are refused before the cast, which would turn them into huge unsigned
      // numbers.
      if (!index || *index < 0 || static_cast<std::size_t>(*index) >= at->size()) {
        return nullptr;
      }
      at = &(*at)[static_cast<std::size_t>(*index)];
    } else {
      // Path parts are left over but the value is a plain number, text, boolean or null, so there
      // is nothing to step into.
      return nullptr;
    }
  }
  return at;
}

} // namespace tav::sim
