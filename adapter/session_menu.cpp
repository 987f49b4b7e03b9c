// [SECTION] menu: what the menu asked of the phone (the Android bridge, the
// web-address opener) and the showroom's catalogue as the player sees it.

#include "adapter/game_commands.hpp"
#include "game/showroom/auto_manager.hpp"
#include "game/vehicle/vehicle_catalogue.hpp"
#include "platform/android.hpp"
#include "platform/ui.hpp"
#include "sim/command_error.hpp"
#include "sim/field_views.hpp"
#include "sim/values.hpp"
#include "sim/views.hpp"

#include <string>

namespace tav::sim {

namespace {

// The widget a listed reference of the catalogue points at, as the player sees it.
json widget_state(World& world, const json& path) {
  // A field that is missing or refers to nothing arrives as something other than a string. It
  // yields null, as does a path that finds no object, so the panel keeps the key.
  if (!path.is_string()) {
    return nullptr;
  }
  const Object* object = world.find(path.get<std::string>());
  if (object == nullptr) {
    return nullptr;
  }
  // This looks at the parents too: a widget switched on under a hidden panel is not shown.
  json state = {{"shown", object->active_in_hierarchy()}};
  if (const auto* text = object->get<Text>()) {
    state["text"] = text->text;
    state["colour"] = colour_json(text->color);
  }
  if (const auto* button = object->get<Button>()) {
    // This flag alone does not make a button pressable for the autopilot: `Autopilot::reachable`
    // also wants it enabled and active in the hierarchy.
    state["interactable"] = button->interactable;
  }
  return state;
}

} // namespace

json GameCommands::android_view() const {
  const HeadlessAndroid& bridge = process_.android().headless_bridge();
  json shared = json::array();
  for (const SharedText& text : bridge.shared()) {
    shared.push_back({{"title", text.title}, {"subject", text.subject}, {"text", text.text}});
  }
  // The count stands beside the list so that a script can ask for the number as a single field.
  return {{"calls", bridge.calls()}, {"count", bridge.calls().size()}, {"shared", shared}};
}

json GameCommands::links_view() const {
  const auto& opened = process_.android().headless_urls().opened();
  return {{"opened", opened}, {"count", opened.size()}, {"quit", process_.quit_requested()}};
}

// Builds the view from the manager's fields by name, the owned vehicles from the store and the
// turntable from the globals.
json GameCommands::showroom_view() {
  World& world = process_.world();
  game::auto_manager* shop = world.find_first<game::auto_manager>(true);
  if (shop == nullptr) {
    throw CommandError("no showroom here (the menu scene has one)");
  }
  json owned = json::object();
  for (const game::Vehicle& vehicle : game::vehicle_catalogue) {
    owned[std::to_string(vehicle.number)] = game::is_owned(process_.store(), vehicle);
  }
  const json fields = fields_view(*shop);
  json panel = json::object();
  // The names are looked up as text, so a field renamed in the manager would turn up here as null
  // and not as an error.
  for (const char* name : {"left", "right", "play", "buy", "buy_m", "p_req", "l_req", "s_req", "msg", "cash",
                           "licence", "stars", "pur_img"}) {
    panel[name] = widget_state(world, fields.value(name, json(nullptr)));
  }
  json shown_models = json::array();
  for (const json& model : fields.value("veh_auto", json::array())) {
    if (model.is_string()) {
      // Only the model's own switch is asked, unlike "shown" above, so a model counts even while a
      // parent is hidden.
      if (const Object* object = world.find(model.get<std::string>()); object && object->active_self()) {
        shown_models.push_back(object->name());
      }
    }
  }
  json answer = {{"selected", game::read(process_.store(), game::keys::player_auto)},
                 {"owned", owned},
                 {"panel", panel},
                 {"models_shown", shown_models}};
  // The record may be absent; the answer then has no "auto_Index" key.
  if (Record* shared = process_.globals().find("auto_manager")) {
    answer["auto_Index"] = fields_view(*shared).value("auto_Index", json(nullptr));
  }
  if (Record* turntable = process_.globals().find("ShowroomPlatformRotate")) {
    answer["turntable"] = fields_view(*turntable);
  }
  if (const json platform = fields.value("auto_Platform", json(nullptr)); platform.is_string()) {
    if (const Object* object = world.find(platform.get<std::string>())) {
      // Indexing creates "turntable" when the record above was absent, so height and yaw are told
      // either way; otherwise they join the record's fields.
      answer["turntable"]["height"] = float_json(object->world_position().y);
      answer["turntable"]["yaw"] = float_json(object->transform().euler_degrees().y);
    }
  }
  return answer;
}

json GameCommands::cmd_android(Words args) {
  // No words are accepted here: a single field is asked for through `query`.
  need_words(args, 0, 0, "android");
  return android_view();
}

json GameCommands::cmd_links(Words args) {
  need_words(args, 0, 0, "links");
  return links_view();
}

json GameCommands::cmd_showroom(Words args) {
  need_words(args, 0, 0, "showroom");
  return showroom_view();
}

} // namespace tav::sim
