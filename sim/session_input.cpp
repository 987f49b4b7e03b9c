// [SECTION] input: what a player does, applied between frames. A press calls
// its operation at once, as the widget layer would at the start of the next
// frame; what other components make of it shows after the next frame.

#include "platform/input.hpp"
#include "platform/ui.hpp"
#include "sim/command_error.hpp"
#include "sim/session.hpp"
#include "sim/values.hpp"
#include "sim/views.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace tav::sim {

namespace {

// The widget of type T at `path`, which must be shown and enabled, as a player could reach it.
template <class T> T& reachable_widget(World& world, const std::string& path, std::string_view kind) {
  Object& object = find_object(world, path);
  T* widget = object.get<T>();
  if (widget == nullptr) {
    throw CommandError("'" + path + "' has no " + std::string(kind));
  }
  if (!object.active_in_hierarchy()) {
    throw CommandError("'" + path + "' is not active in the hierarchy");
  }
  if (!widget->enabled()) {
    throw CommandError("the " + std::string(kind) + " on '" + path + "' is disabled");
  }
  // As on the screen: a shown modal (an overlay, a popup) takes every press beneath it.
  WidgetOrder order;
  order_widgets(world, order);
  if (beneath_modal(order, object)) {
    throw CommandError("'" + path + "' is beneath '" + top_modal(order)->path() +
                       "', which takes every press until it goes");
  }
  return *widget;
}

float number_word(const Word& word, std::string_view what) {
  if (const auto value = parse_float(word.text)) {
    return *value;
  }
  throw CommandError("'" + word.text + "' is not a number (" + std::string(what) + ")");
}

} // namespace

Session::Pressed Session::press(std::string_view at) {
  const std::string path(at);
  auto& button = reachable_widget<Button>(process_.world(), path, "Button");
  if (!button.interactable) {
    throw CommandError("the button '" + path + "' is not interactable");
  }
  if (!button.on_click.bound()) {
    throw CommandError("the button '" + path + "' is bound to nothing");
  }
  // Copy first: the operation may destroy the button or load a scene.
  Pressed pressed{path, button.on_click.operation};
  if (!button.press()) {
    throw CommandError("the button '" + path + "' calls " + pressed.operation +
                       ", which did not run (its target is gone or has no such operation)");
  }
  return pressed;
}

json Session::cmd_press(Words args) {
  need_words(args, 1, 1, "press <path>");
  const std::string& path = args[0].text;
  // What the click is bound to, read before the press may destroy the button.
  const json called = binding_view(reachable_widget<Button>(process_.world(), path, "Button").on_click);
  press(path);
  json answer = {{"pressed", path}};
  answer.update(called);
  return answer;
}

json Session::cmd_toggle(Words args) {
  need_words(args, 2, 2, "toggle <path> on|off");
  const std::string& state = args[1].text;
  if (state != "on" && state != "off") {
    throw CommandError("a toggle is set 'on' or 'off', not '" + state + "'");
  }
  auto& toggle = reachable_widget<Toggle>(process_.world(), args[0].text, "Toggle");
  const json bound = binding_view(toggle.on_change);
  toggle.set_on(state == "on");
  json answer = {{"toggled", args[0].text}, {"on", toggle.is_on()}};
  answer.update(bound);
  return answer;
}

json Session::cmd_slider(Words args) {
  need_words(args, 2, 2, "slider <path> <value>");
  const float value = number_word(args[1], "slider value");
  auto& slider = reachable_widget<Slider>(process_.world(), args[0].text, "Slider");
  const json bound = binding_view(slider.on_change);
  slider.set_value(value);
  json answer = {{"slid", args[0].text}, {"value", float_json(slider.value())}};
  answer.update(bound);
  return answer;
}

// A mouse moves the pointer and, as the desktop host does, sets the mouse
// axes to the movement since the last frame (tenths of a canvas pixel, y up);
// with the button held, a move is also a drag.
json Session::cmd_pointer(Words args) {
  constexpr std::string_view usage = "pointer down|drag|up|move <x> <y>";
  need_words(args, 3, 3, usage);
  const std::string& how = args[0].text;
  if (how != "down" && how != "drag" && how != "up" && how != "move") {
    throw CommandError("a pointer goes down, drag, up or move, not '" + how + "'");
  }
  const Vec2 position{number_word(args[1], "x"), number_word(args[2], "y")};
  Input& input = process_.input();
  auto& events = input.pointer_events;
  if (how == "move") {
    // Canvas pixels, as the desktop's axes are on a screen of any size.
    const Vec2 moved = (position - input.mouse_position) / ui_scale(input.screen);
    input.set_axis(std::string(axis_names::mouse_x),
                   input.axis(axis_names::mouse_x) + moved.x * mouse_axis_per_pixel);
    input.set_axis(std::string(axis_names::mouse_y),
                   input.axis(axis_names::mouse_y) - moved.y * mouse_axis_per_pixel);
    if (pointer_held_) {
      events.push_back(PointerEvent{PointerPhase::drag, position});
    }
  } else {
    const PointerPhase phase = how == "down"   ? PointerPhase::down
                               : how == "drag" ? PointerPhase::drag
                                               : PointerPhase::up;
    events.push_back(PointerEvent{phase, position});
    pointer_held_ = phase != PointerPhase::up;
  }
  input.mouse_position = position;
  return {{"pointer", how},
          {"x", float_json(position.x)},
          {"y", float_json(position.y)},
          {"queued", events.size()},
          {"axes",
           {{"mouse_x", float_json(input.axis(axis_names::mouse_x))},
            {"mouse_y", float_json(input.axis(axis_names::mouse_y))}}}};
}

namespace {
constexpr int most_fingers = 10;

int finger_word(const Word& word) {
  const auto id = parse_int32(word.text);
  if (!id || *id < 0 || *id >= most_fingers) {
    throw CommandError("a finger is 0 to " + std::to_string(most_fingers - 1) + ", not '" + word.text + "'");
  }
  return *id;
}
} // namespace

// `touches N` puts N fingers down, spread across the canvas; `touches move
// dx dy` moves every finger by that much before the next frame. `touches
// down|drag|up <id> ...` moves one finger by its id, each a pointer of its
// own, as a touch screen's fingers are: what it went down on follows it and
// lets go when it comes up, whatever the other fingers do.
// `tilt sensor on|off` says whether the device has a tilt sensor (the
// desktop and the headless host have none); `tilt <x> <y> <z>` is the
// acceleration it reads, in g along the device's axes.
json Session::cmd_tilt(Words args) {
  Input& input = process_.input();
  const auto answer = [&input]() {
    return json{{"sensor", input.tilt_available},
                {"acceleration",
                 {{"x", float_json(input.acceleration.x)},
                  {"y", float_json(input.acceleration.y)},
                  {"z", float_json(input.acceleration.z)}}}};
  };
  if (!args.empty() && args[0].text == "sensor" && !args[0].quoted) {
    need_words(args, 2, 2, "tilt sensor on|off");
    if (args[1].text != "on" && args[1].text != "off") {
      throw CommandError("tilt sensor is on or off, not '" + args[1].text + "'");
    }
    input.tilt_available = args[1].text == "on";
    return answer();
  }
  need_words(args, 3, 3, "tilt sensor on|off | tilt <x> <y> <z>");
  const Vec3 g{number_word(args[0], "x"), number_word(args[1], "y"), number_word(args[2], "z")};
  for (const float part : {g.x, g.y, g.z}) {
    if (std::isnan(part) || std::abs(part) > 16.0F) {
      throw CommandError("a tilt is -16 to 16 g along each axis");
    }
  }
  input.acceleration = g;
  return answer();
}

json Session::cmd_touches(Words args) {
  constexpr std::string_view usage =
      "touches <N> | touches move <dx> <dy> | touches down|drag <id> <x> <y> | touches up <id>";
  Input& input = process_.input();
  auto& touches = input.touches;
  const std::string how = args.empty() || args[0].quoted ? std::string{} : args[0].text;
  if (how == "down" || how == "drag" || how == "up") {
    need_words(args, how == "up" ? 2 : 4, how == "up" ? 2 : 4, usage);
    const int id = finger_word(args[1]);
    const auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.id == id; });
    if (how == "down") {
      if (it != touches.end()) {
        throw CommandError("finger " + args[1].text + " is already down (touches up " + args[1].text +
                           " first)");
      }
      const Vec2 at{number_word(args[2], "x"), number_word(args[3], "y")};
      touches.push_back(Touch{id, at, Vec2{0.0F}});
      input.pointer_events.push_back(PointerEvent{PointerPhase::down, at, id});
      return {{"finger", id},
              {"down", {{"x", float_json(at.x)}, {"y", float_json(at.y)}}},
              {"touches", touches.size()}};
    }
    if (it == touches.end()) {
      throw CommandError("finger " + args[1].text + " is not down (touches down " + args[1].text +
                         " <x> <y> first)");
    }
    if (how == "drag") {
      const Vec2 at{number_word(args[2], "x"), number_word(args[3], "y")};
      it->delta += at - it->position;
      it->position = at;
      input.pointer_events.push_back(PointerEvent{PointerPhase::drag, at, id});
      return {{"finger", id},
              {"drag", {{"x", float_json(at.x)}, {"y", float_json(at.y)}}},
              {"touches", touches.size()}};
    }
    const Vec2 at = it->position;
    touches.erase(it);
    input.pointer_events.push_back(PointerEvent{PointerPhase::up, at, id});
    return {{"finger", id},
            {"up", {{"x", float_json(at.x)}, {"y", float_json(at.y)}}},
            {"touches", touches.size()}};
  }
  if (how == "move") {
    need_words(args, 3, 3, "touches move <dx> <dy>");
    if (touches.empty()) {
      throw CommandError("no finger is down to move (touches <N> first)");
    }
    const Vec2 moved{number_word(args[1], "dx"), number_word(args[2], "dy")};
    for (Touch& touch : touches) {
      touch.position += moved;
      touch.delta += moved;
    }
    return {
        {"touches", touches.size()},
        {"delta", {{"x", float_json(touches.front().delta.x)}, {"y", float_json(touches.front().delta.y)}}}};
  }
  need_words(args, 1, 1, usage);
  const auto count = parse_int32(args[0].text);
  if (!count || *count < 0 || *count > most_fingers) {
    throw CommandError("a touch count is 0 to " + std::to_string(most_fingers) + ", not '" + args[0].text +
                       "'");
  }
  touches.clear();
  for (int id = 0; id < *count; ++id) {
    // Spread across the canvas so no two fingers share a spot.
    const float x = canvas_width * static_cast<float>(id + 1) / static_cast<float>(most_fingers + 1);
    touches.push_back(Touch{id, Vec2{x, canvas_height / 2.0F}, Vec2{0.0F}});
  }
  return {{"touches", *count}};
}

// `screen W H` gives the widgets a screen of that many pixels, as a window
// of that size would: each is placed by its anchor, and pointer positions
// are on that screen from now on.
json Session::cmd_screen(Words args) {
  need_words(args, 2, 2, "screen <width> <height>");
  constexpr float largest = 16384.0F;
  const float w = number_word(args[0], "width");
  const float h = number_word(args[1], "height");
  if (!(w >= 1.0F && w <= largest && h >= 1.0F && h <= largest)) {
    throw CommandError("a screen is 1 to 16384 pixels each way, not " + args[0].text + " x " + args[1].text);
  }
  process_.input().screen = Vec2{w, h};
  return {{"screen", {{"width", float_json(w)}, {"height", float_json(h)}}},
          {"scale", float_json(ui_scale(process_.input().screen))}};
}

json Session::cmd_background(Words args) {
  need_words(args, 0, 0, "background");
  process_.send_to_background(true);
  return {{"background", process_.in_background()}};
}

json Session::cmd_foreground(Words args) {
  need_words(args, 0, 0, "foreground");
  process_.send_to_background(false);
  return {{"background", process_.in_background()}};
}

json Session::cmd_timescale(Words args) {
  need_words(args, 1, 1, "timescale <x>");
  const float scale = number_word(args[0], "time scale");
  process_.clock().set_time_scale(scale);
  // The clock clamps; answer what it really holds.
  return {{"time_scale", float_json(process_.clock().time_scale())}};
}

} // namespace tav::sim
