#pragma once
// Widget models. Each widget is a component with a layout rect on a
// 1280x720 reference canvas (origin top left, y down) so a renderer can draw
// it; the game sets text, sprites and flags, the host feeds presses back.

#include "platform/component.hpp"
#include "platform/handle.hpp"
#include "platform/math.hpp"

#include <memory>
#include <string>

namespace tav {

inline constexpr float canvas_width = 1280.0F;
inline constexpr float canvas_height = 720.0F;

struct UiRect {
  float x = 0.0F;
  float y = 0.0F;
  float w = 0.0F;
  float h = 0.0F;
};

struct Sprite {
  std::string name;
  Color tint;
};
using SpriteRef = std::shared_ptr<const Sprite>;

inline SpriteRef make_sprite(std::string name, Color tint = white) {
  return std::make_shared<const Sprite>(Sprite{std::move(name), tint});
}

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

class Widget {
public:
  UiRect rect;
};

class Text final : public ComponentOf<Text>, public Widget {
public:
  std::string text;
  Color color = white;
  float font_size = 24.0F;
  void hash_state(StateHasher& hasher) const override;
};

class Image final : public ComponentOf<Image>, public Widget {
public:
  SpriteRef sprite;
  Color color = white;
  /// 0 to 1; how much of a filled image (a progress bar) shows.
  float fill_amount = 1.0F;
  void hash_state(StateHasher& hasher) const override;
};

class Slider final : public ComponentOf<Slider>, public Widget {
public:
  float min_value = 0.0F;
  float max_value = 1.0F;
  Binding on_change;
  [[nodiscard]] float value() const { return value_; }
  /// Clamps to the range and fires on_change when the value changed.
  void set_value(float value);
  void hash_state(StateHasher& hasher) const override;

private:
  float value_ = 0.0F;
};

class Toggle final : public ComponentOf<Toggle>, public Widget {
public:
  Binding on_change;
  [[nodiscard]] bool is_on() const { return on_; }
  /// Fires on_change when the state changed.
  void set_on(bool on);
  void hash_state(StateHasher& hasher) const override;

private:
  bool on_ = false;
};

class Button final : public ComponentOf<Button>, public Widget {
public:
  bool interactable = true;
  Binding on_click;
  /// A press as the player makes it: only an active, interactable button responds.
  bool press();
  void hash_state(StateHasher& hasher) const override;
};

} // namespace tav
