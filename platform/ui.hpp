#pragma once
// Widget models. Each widget is a component with a layout rect on a
// 1280x720 reference canvas (origin top left, y down) so a renderer can draw
// it; the game sets text, sprites and flags, the host feeds presses back.

#include "platform/assets.hpp"
#include "platform/component.hpp"
#include "platform/handle.hpp"
#include "platform/input.hpp"
#include "platform/math.hpp"

#include <array>
#include <memory>
#include <string>
#include <string_view>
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

// [SECTION] looks

template <> struct EnumNames<LookKind> {
  static constexpr auto rows = std::to_array<NameRow<LookKind>>({
      {LookKind::none, "none"},
      {LookKind::button, "button"},
      {LookKind::panel, "panel"},
      {LookKind::label, "label"},
      {LookKind::icon, "icon"},
      {LookKind::image, "image"},
      {LookKind::gauge, "gauge"},
      {LookKind::bar, "bar"},
      {LookKind::toggle, "toggle"},
      {LookKind::slider, "slider"},
      {LookKind::popup, "popup"},
      {LookKind::screen, "screen"},
      {LookKind::shade, "shade"},
      {LookKind::banner, "banner"},
      {LookKind::sign, "sign"},
  });
  static constexpr auto names = names_of<rows>();
};
template <> struct EnumNames<Icon> {
  static constexpr auto rows = std::to_array<NameRow<Icon>>({
      {Icon::none, "none"},       {Icon::play, "play"},
      {Icon::pause, "pause"},     {Icon::restart, "restart"},
      {Icon::next, "next"},       {Icon::menu, "menu"},
      {Icon::close, "close"},     {Icon::settings, "settings"},
      {Icon::share, "share"},     {Icon::rate, "rate"},
      {Icon::quit, "quit"},       {Icon::help, "help"},
      {Icon::back, "back"},       {Icon::left, "left"},
      {Icon::right, "right"},     {Icon::star, "star"},
      {Icon::clock, "clock"},     {Icon::fuel, "fuel"},
      {Icon::money, "money"},     {Icon::fine, "fine"},
      {Icon::seat, "seat"},       {Icon::deliveries, "deliveries"},
      {Icon::rank, "rank"},       {Icon::lock, "lock"},
      {Icon::warning, "warning"}, {Icon::speed, "speed"},
      {Icon::video, "video"},     {Icon::web, "web"},
      {Icon::sound, "sound"},     {Icon::music, "music"},
      {Icon::arrows, "arrows"},   {Icon::tilt, "tilt"},
      {Icon::happy, "happy"},     {Icon::content, "content"},
      {Icon::sad, "sad"},         {Icon::check, "check"},
      {Icon::mail, "mail"},       {Icon::car, "car"},
      {Icon::engine, "engine"},   {Icon::road, "road"},
      {Icon::sun, "sun"},         {Icon::moon, "moon"},
      {Icon::evening, "evening"}, {Icon::rain, "rain"},
      {Icon::snow, "snow"},       {Icon::fog, "fog"},
      {Icon::trophy, "trophy"},
  });
  static constexpr auto names = names_of<rows>();
};
template <> struct EnumNames<ColourRole> {
  static constexpr auto rows = std::to_array<NameRow<ColourRole>>({
      {ColourRole::plain, "plain"},
      {ColourRole::primary, "primary"},
      {ColourRole::accent, "accent"},
      {ColourRole::good, "good"},
      {ColourRole::bad, "bad"},
      {ColourRole::warning, "warning"},
      {ColourRole::muted, "muted"},
      {ColourRole::dark, "dark"},
      {ColourRole::gold, "gold"},
      {ColourRole::sky, "sky"},
  });
  static constexpr auto names = names_of<rows>();
};
template <> struct EnumNames<Layer> {
  static constexpr auto rows = std::to_array<NameRow<Layer>>({
      {Layer::screen, "screen"},
      {Layer::hud, "hud"},
      {Layer::controls, "controls"},
      {Layer::overlay, "overlay"},
      {Layer::popup, "popup"},
      {Layer::loading, "loading"},
      {Layer::notice, "notice"},
  });
  static constexpr auto names = names_of<rows>();
};

template <> struct EnumNames<Anchor> {
  static constexpr auto rows = std::to_array<NameRow<Anchor>>({
      {Anchor::inherit, "inherit"},
      {Anchor::centre, "centre"},
      {Anchor::top, "top"},
      {Anchor::bottom, "bottom"},
      {Anchor::left, "left"},
      {Anchor::right, "right"},
      {Anchor::top_left, "top_left"},
      {Anchor::top_right, "top_right"},
      {Anchor::bottom_left, "bottom_left"},
      {Anchor::bottom_right, "bottom_right"},
      {Anchor::fill, "fill"},
  });
  static constexpr auto names = names_of<rows>();
};

constexpr auto Appearance::fields() {
  return std::tuple{field("kind", &Appearance::kind), field("text", &Appearance::text),
                    field("icon", &Appearance::icon), field("role", &Appearance::role),
                    field("amount", &Appearance::amount)};
}

/// A widget's look as the scene declares it. On a top-level object its layer
/// says where it is drawn among the others; a modal one, while shown, is drawn
/// above everything and takes every press beneath it. Its anchor holds the
/// object and everything beneath it (that declares none) to the screen.
class Look final : public ComponentOf<Look> {
public:
  Appearance look;
  Layer layer = Layer::screen;
  bool modal = false;
  Anchor anchor = Anchor::inherit;

  static constexpr auto fields() {
    return std::tuple{field("look", &Look::look), field("layer", &Look::layer), field("modal", &Look::modal),
                      field("anchor", &Look::anchor)};
  }
};

// [SECTION] placement on the screen

/// How canvas pixels land on a screen for the widgets of one anchor: a
/// uniform scale and the screen position of the canvas's top left corner.
struct Placement {
  float scale = 1.0F; ///< screen pixels per canvas pixel
  Vec2 offset{0.0F};

  [[nodiscard]] Vec2 to_screen(Vec2 canvas) const { return canvas * scale + offset; }
  [[nodiscard]] Vec2 to_canvas(Vec2 screen) const { return (screen - offset) / scale; }
};

/// The widgets' scale on a screen of `screen` pixels: by its height, so the
/// words are as tall on any width (a 720-line screen draws the canvas 1:1),
/// unless the screen is narrower than 4:3, where its width sets it so that
/// what holds to the left and the right edges never meets. A screen of no
/// size keeps 1.
[[nodiscard]] float ui_scale(Vec2 screen);
/// Where the canvas lands for widgets held to `anchor` (`fill` and `inherit`
/// as centre). Those held to a part of the top that a banner's strip takes
/// (`strips`) move down below it, together, so a column keeps its spacing.
[[nodiscard]] Placement placement(Anchor anchor, Vec2 screen, const TopStrips& strips = {});
/// The screen rect of a canvas rect held to `anchor`; `fill` stretches it
/// with the screen, each edge kept as far from the screen's as on the canvas.
[[nodiscard]] UiRect place(const UiRect& rect, Anchor anchor, Vec2 screen, const TopStrips& strips = {});
/// The anchor `object` holds to: its own Look's, else its nearest ancestor's
/// (an ancestor's `fill` counting as centre), else centre.
[[nodiscard]] Anchor anchor_of(const Object& object);
/// The banners' strips the widgets of `object`'s world are laid out below (Input::top_strips).
[[nodiscard]] const TopStrips& top_strips_of(const Object& object);
/// Where `rect`, a rect of a widget on `object`, is drawn and pressed on
/// `screen`, below the banners' strips.
[[nodiscard]] UiRect placed_rect(const Object& object, const UiRect& rect, Vec2 screen);

/// The shown objects in the order they are drawn, the last on top: the
/// top-level objects by layer (scene order within a layer), each followed by
/// its shown descendants, and every shown modal subtree moved after the rest.
/// Kept between frames so a steady frame allocates nothing.
struct WidgetOrder {
  std::vector<Object*> drawn;
  std::vector<Object*> modals; ///< the shown modals, set aside while the rest is ordered
  /// Where the topmost shown modal's subtree starts in `drawn`, or drawn.size() when none shows.
  std::size_t modal_from = 0;

  [[nodiscard]] bool modal_shown() const { return modal_from < drawn.size(); }
};

void order_widgets(const World& world, WidgetOrder& order);

/// Whether a shown modal, other than one `object` is in, covers it: a press there does nothing.
[[nodiscard]] bool beneath_modal(const World& world, const Object& object);
/// The same against an order already made this frame.
[[nodiscard]] bool beneath_modal(const WidgetOrder& order, const Object& object);
/// The shown modal that takes the presses, the topmost, or nullptr.
[[nodiscard]] const Object* top_modal(const WidgetOrder& order);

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
