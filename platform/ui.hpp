#pragma once
// Widget models. Each widget is a component with a layout rect on a
// 1280x720 reference canvas (origin top left, y down) so a renderer can draw
// it; the game sets text, sprites and flags, the host feeds presses back.

#include "platform/assets.hpp"
#include "platform/component.hpp"
#include "platform/handle.hpp"
#include "platform/math.hpp"

#include <memory>
#include <string>
#include <vector>

namespace tav {

/// What a button press or a value change calls: an operation of a component.
struct Binding {
  Ref<Component> target;
  std::string operation;
  OperationArg argument;

  [[nodiscard]] bool bound() const { return !operation.empty(); }
  /// Calls the operation; false when the target is gone or has no such operation.
  bool fire() const;
};

Binding bind(Component& target, std::string operation, OperationArg argument = {});

/// Every widget binding in the world that could never be called: its target
/// is gone, or has no operation of that name taking what the widget passes
/// (a slider passes its value, a toggle 1 or 0). One line each.
[[nodiscard]] std::vector<std::string> broken_bindings(const World& world);

class Widget {
public:
  UiRect rect;
};

class Text final : public ComponentOf<Text>, public Widget {
public:
  std::string text;
  Color color = white;
  float font_size = 24.0F;

  static constexpr auto fields() {
    return std::tuple{field("text", &Text::text), field("colour", &Text::color),
                      field("font_size", &Text::font_size), field("rect", &Text::rect)};
  }
};

class Image final : public ComponentOf<Image>, public Widget {
public:
  SpriteRef sprite;
  Color color = white;
  /// 0 to 1; how much of a filled image (a progress bar) shows.
  float fill_amount = 1.0F;

  static constexpr auto fields() {
    return std::tuple{field("sprite", &Image::sprite), field("colour", &Image::color),
                      field("fill", &Image::fill_amount), field("rect", &Image::rect)};
  }
};

class Slider final : public ComponentOf<Slider>, public Widget {
public:
  float min_value = 0.0F;
  float max_value = 1.0F;
  Binding on_change;
  [[nodiscard]] float value() const { return value_; }
  /// Clamps to the range and fires on_change when the value changed.
  void set_value(float value);

  static constexpr auto fields() {
    return std::tuple{field("value", &Slider::value_), field("min", &Slider::min_value),
                      field("max", &Slider::max_value), field("on_change", &Slider::on_change),
                      field("rect", &Slider::rect)};
  }

private:
  float value_ = 0.0F;
};

class Toggle final : public ComponentOf<Toggle>, public Widget {
public:
  Binding on_change;
  [[nodiscard]] bool is_on() const { return on_; }
  /// Fires on_change when the state changed.
  void set_on(bool on);

  static constexpr auto fields() {
    return std::tuple{field("on", &Toggle::on_), field("on_change", &Toggle::on_change),
                      field("rect", &Toggle::rect)};
  }

private:
  bool on_ = false;
};

class Button final : public ComponentOf<Button>, public Widget {
public:
  bool interactable = true;
  Binding on_click;
  /// A press as the player makes it: only an active, interactable button responds.
  bool press();

  static constexpr auto fields() {
    return std::tuple{field("interactable", &Button::interactable), field("on_click", &Button::on_click),
                      field("rect", &Button::rect)};
  }
};

} // namespace tav
