#include "sim/views.hpp"

#include "platform/ui.hpp"
#include "platform/vehicle.hpp"
#include "sim/command_error.hpp"
#include "sim/values.hpp"

#include <array>
#include <cstdio>
#include <string>

namespace tav::sim {

// [SECTION] objects

Object& find_object(World& world, std::string_view path) {
  if (path.empty()) {
    throw CommandError("an object path is needed");
  }
  if (Object* found = world.find(path)) {
    return *found;
  }
  // Report the longest prefix that exists, which is usually where the typo is.
  std::size_t good = 0;
  for (std::size_t slash = path.find('/'); slash != std::string_view::npos;
       slash = path.find('/', slash + 1)) {
    if (world.find(path.substr(0, slash)) == nullptr) {
      break;
    }
    good = slash;
  }
  if (good == 0) {
    throw NoSuchObject("no object '" + std::string(path) + "' (no root object named '" +
                       std::string(path.substr(0, path.find('/'))) + "')");
  }
  throw NoSuchObject("no object '" + std::string(path) + "' ('" + std::string(path.substr(0, good)) +
                     "' has no child '" +
                     std::string(path.substr(good + 1, path.find('/', good + 1) - good - 1)) + "')");
}

namespace {

json rect_view(const UiRect& rect) {
  return {{"x", float_json(rect.x)},
          {"y", float_json(rect.y)},
          {"w", float_json(rect.w)},
          {"h", float_json(rect.h)}};
}

json argument_view(const OperationArg& argument) {
  return std::visit(
      [](const auto& value) -> json {
        using T = std::decay_t<decltype(value)>;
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

json sprite_view(const SpriteRef& sprite) { return sprite ? json(sprite->name) : json(nullptr); }
json material_view(const MaterialRef& material) { return material ? json(material->name) : json(nullptr); }

std::string_view primitive_name(Primitive primitive) {
  switch (primitive) {
  case Primitive::box:
    return "box";
  case Primitive::sphere:
    return "sphere";
  case Primitive::cylinder:
    return "cylinder";
  case Primitive::capsule:
    return "capsule";
  case Primitive::plane:
    return "plane";
  }
  return "?";
}

// The fields of the platform's own component types; game components are
// opaque here and show through their records instead.
json component_section(const Component& component) {
  json section = {{"enabled", component.enabled()}};
  if (const auto* text = dynamic_cast<const Text*>(&component)) {
    section.update({{"text", text->text},
                    {"colour", colour_json(text->color)},
                    {"font_size", float_json(text->font_size)},
                    {"rect", rect_view(text->rect)}});
  } else if (const auto* image = dynamic_cast<const Image*>(&component)) {
    section.update({{"sprite", sprite_view(image->sprite)},
                    {"colour", colour_json(image->color)},
                    {"fill", float_json(image->fill_amount)},
                    {"rect", rect_view(image->rect)}});
  } else if (const auto* slider = dynamic_cast<const Slider*>(&component)) {
    section.update({{"value", float_json(slider->value())},
                    {"min", float_json(slider->min_value)},
                    {"max", float_json(slider->max_value)},
                    {"on_change", binding_view(slider->on_change)},
                    {"rect", rect_view(slider->rect)}});
  } else if (const auto* toggle = dynamic_cast<const Toggle*>(&component)) {
    section.update({{"on", toggle->is_on()},
                    {"on_change", binding_view(toggle->on_change)},
                    {"rect", rect_view(toggle->rect)}});
  } else if (const auto* button = dynamic_cast<const Button*>(&component)) {
    section.update({{"interactable", button->interactable},
                    {"on_click", binding_view(button->on_click)},
                    {"rect", rect_view(button->rect)}});
  } else if (const auto* light = dynamic_cast<const Light*>(&component)) {
    section.update({{"colour", colour_json(light->color)}, {"intensity", float_json(light->intensity)}});
  } else if (const auto* mesh = dynamic_cast<const MeshRenderer*>(&component)) {
    json materials = json::array();
    for (const auto& material : mesh->materials) {
      materials.push_back(material_view(material));
    }
    section.update({{"primitive", primitive_name(mesh->primitive)},
                    {"size", vec_json(mesh->size)},
                    {"materials", std::move(materials)}});
  } else if (const auto* camera = dynamic_cast<const Camera*>(&component)) {
    section["field_of_view"] = float_json(camera->field_of_view);
  } else if (const auto* audio = dynamic_cast<const AudioSource*>(&component)) {
    section.update({{"clip", audio->clip}, {"loop", audio->loop}, {"playing", audio->playing()}});
  } else if (const auto* vehicle = dynamic_cast<const VehicleController*>(&component)) {
    section.update(
        {{"player_controlled", vehicle->player_controlled}, {"speed_kmh", float_json(vehicle->speed_kmh)}});
  } else if (const auto* controls = dynamic_cast<const DrivingControls*>(&component)) {
    section.update({{"steer_by_tilt", controls->input.steer_by_tilt},
                    {"steer_by_wheel", controls->input.steer_by_wheel}});
  } else if (const auto* traffic = dynamic_cast<const TrafficSpawner*>(&component)) {
    section["spawn_chance"] = float_json(traffic->spawn_chance);
  } else if (const auto* follow = dynamic_cast<const FollowCamera*>(&component)) {
    const Object* target = follow->target.get();
    section.update({{"target", target != nullptr ? json(target->path()) : json(nullptr)},
                    {"distance", float_json(follow->distance)},
                    {"height", float_json(follow->height)}});
  }
  return section;
}

bool is_widget(const Component& component) { return dynamic_cast<const Widget*>(&component) != nullptr; }

// The flat shortcuts: what a tester means by "the text" or "the value" of an
// object that carries one widget of each kind at most.
void add_widget_shortcuts(json& view, const Object& object) {
  const json* first_widget = nullptr;
  for (const auto& component : object.components()) {
    if (is_widget(*component)) {
      first_widget = &view[component->type_name()];
      break;
    }
  }
  if (first_widget == nullptr) {
    return;
  }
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
  copy("Image", "enabled", "enabled");
  if (!view.contains("enabled")) {
    view["enabled"] = (*first_widget)["enabled"];
  }
  copy("Button", "interactable", "interactable");
  if (view.contains("Button")) {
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
  add_widget_shortcuts(view, object);
  return view;
}

json tree_view(const Object& object) {
  json node = {
      {"name", object.name()}, {"active", object.active_self()}, {"components", component_names(object)}};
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
  return {{"skybox", material_view(render.skybox)},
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
    entries[key] = {{"kind", kind_name(kind_of(value))}, {"value", stored_json(value)}};
  }
  return entries;
}

json record_view(Record& record) {
  json fields = json::object();
  for (const Field& field : record.fields()) {
    fields[std::string(field.name)] = field_json(field.ptr);
  }
  return fields;
}

json ads_view(Process& process) {
  const auto* recording = dynamic_cast<const RecordingAdPlacements*>(&process.ads());
  if (recording == nullptr) {
    throw CommandError("this host does not record ad placement calls");
  }
  json counts = json::object();
  for (const std::string& call : recording->calls()) {
    counts[call] = counts.value(call, 0) + 1;
  }
  return {{"calls", recording->calls()}, {"counts", std::move(counts)}, {"total", recording->calls().size()}};
}

// [SECTION] selection

const json* select(const json& value, std::string_view path) {
  const json* at = &value;
  while (!path.empty()) {
    const std::size_t dot = path.find('.');
    const std::string_view part = path.substr(0, dot);
    path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
    if (at->is_object()) {
      const auto found = at->find(part);
      if (found == at->end()) {
        return nullptr;
      }
      at = &*found;
    } else if (at->is_array()) {
      const auto index = parse_int64(part);
      if (!index || *index < 0 || static_cast<std::size_t>(*index) >= at->size()) {
        return nullptr;
      }
      at = &(*at)[static_cast<std::size_t>(*index)];
    } else {
      return nullptr;
    }
  }
  return at;
}

} // namespace tav::sim
