/*
 * Rebuilds the draw order from the world, then paints the objects one after another, later ones
 * over earlier ones. For each object the placement is worked out first and shared by all its
 * pieces: the minimap and driving controls, then the main look, then a picture over it, then words
 * the look has no room for. Disabled widgets count as absent throughout. The draw order and
 * minimap layout live with the caller between frames, and an optional record collects the words
 * and bars that were painted.
 */
#include "client/widget_painter.hpp"

#include "client/control_painter.hpp"
#include "client/look_painter.hpp"
#include "client/minimap_painter.hpp"
#include "platform/minimap.hpp"
#include "platform/object.hpp"
#include "platform/vehicle.hpp"

#include <imgui.h>

#include <algorithm>

namespace tav::client {

namespace {
// These four stand in when an object has no look of its own. main_look hands out their addresses,
// so they must outlive the call and stay at namespace scope.
const Appearance plain_button{LookKind::button, {}, Icon::none, ColourRole::primary, 1.0F};
const Appearance plain_label{LookKind::label, {}, Icon::none, ColourRole::plain, 1.0F};
const Appearance plain_slider{LookKind::slider, {}, Icon::none, ColourRole::primary, 1.0F};
const Appearance plain_toggle{LookKind::toggle, {}, Icon::none, ColourRole::plain, 1.0F};

// Gives null for a disabled widget as well as a missing one, so a disabled Look lets the object
// fall back to its button, image or other widget.
template <class T> const T* shown(const Object& object) {
  const T* widget = object.get<T>();
  return widget != nullptr && widget->enabled() ? widget : nullptr;
}

// Decides where an object's Text goes: true puts it inside the main look, false makes paint_object
// draw it as a separate label at the Text's own rect. A new kind lands in the default and gets the
// separate label.
bool shows_words(LookKind kind) {
  switch (kind) {
  case LookKind::button:
  case LookKind::label:
  case LookKind::banner:
  case LookKind::sign:
  case LookKind::toggle:
  case LookKind::panel:
  case LookKind::popup:
    return true;
  default:
    return false;
  }
}

// The value's place between the ends: 15 on a slider from 10 to 30 gives 5 / 20 = 0.25. Equal ends
// give 0 instead of a division by zero. The result is not clamped here.
float slider_share(const Slider& slider) {
  const float range = slider.max_value - slider.min_value;
  return range != 0.0F ? (slider.value() - slider.min_value) / range : 0.0F;
}

/// The widgets of one object, found once.
struct Parts {
  const Look* look = nullptr;
  const Image* image = nullptr;
  const Button* button = nullptr;
  const Text* text = nullptr;
  const Slider* slider = nullptr;
  const Toggle* toggle = nullptr;

  explicit Parts(const Object& o)
      : look(shown<Look>(o)), image(shown<Image>(o)), button(shown<Button>(o)), text(shown<Text>(o)),
        slider(shown<Slider>(o)), toggle(shown<Toggle>(o)) {}

  // The first widget present in this order sets the rect, so a button with an image and words is
  // painted at the button's rect. A Look has no part in it: an object with only a Look gets null
  // and paints nothing.
  [[nodiscard]] const UiRect* rect() const {
    if (button != nullptr) {
      return &button->rect;
    }
    if (image != nullptr) {
      return &image->rect;
    }
    if (slider != nullptr) {
      return &slider->rect;
    }
    if (toggle != nullptr) {
      return &toggle->rect;
    }
    return text != nullptr ? &text->rect : nullptr;
  }

  /// The look of the object's main widget.
  [[nodiscard]] const Appearance* main_look() const {
    if (look != nullptr) {
      // A look that draws nothing on a picture the game switches (one there
      // to hold it to an anchor) leaves the picture its own look.
      if (look->look.kind == LookKind::none && image != nullptr && image->sprite &&
          image->sprite->look.kind != LookKind::none) {
        return &image->sprite->look;
      }
      return &look->look;
    }
    if (button != nullptr) {
      return &plain_button;
    }
    if (image != nullptr) {
      // With no Look, button or sprite there is nothing to show, and the null makes paint_object
      // stop before the object's words too.
      return image->sprite ? &image->sprite->look : nullptr;
    }
    if (slider != nullptr) {
      return &plain_slider;
    }
    if (toggle != nullptr) {
      return &plain_toggle;
    }
    return text != nullptr ? &plain_label : nullptr;
  }

  /// 0 to 1: how far a bar is filled (its fill amount times its horizontal
  /// scale, as the game sets either), a slider's value, a switch's state.
  [[nodiscard]] float progress(const Object& o, const Appearance& shown_look) const {
    // Slider and toggle come before the image, so an image on the same object cannot replace their
    // state.
    if (slider != nullptr) {
      return slider_share(*slider);
    }
    if (toggle != nullptr) {
      return toggle->is_on() ? 1.0F : 0.0F;
    }
    // A switch's picture says by its look whether it is on; its fill is a bar's.
    if (image != nullptr && shown_look.kind != LookKind::toggle) {
      // A fill of 0.5 on an object scaled to 0.5 across gives 0.25.
      return image->fill_amount * o.transform().scale.x;
    }
    return shown_look.amount;
  }
};

// Multiplies channel by channel, alpha included: 0.5 on 0.5 gives 0.25. An image without a sprite
// is multiplied by white.
Color tint_of(const Image& image) {
  const Color t = image.sprite ? image.sprite->tint : white;
  return {image.color.r * t.r, image.color.g * t.g, image.color.b * t.b, image.color.a * t.a};
}

void note(PaintRecord* record, const Object& owner, std::string_view text, const Painted& painted,
          const SpriteBox& box, float given) {
  if (record == nullptr) {
    return;
  }
  if (painted.words) {
    // The record keeps a view of the text and a pointer to the owner, not copies, so read it
    // before either changes or goes away.
    record->words.push_back({&owner, text, painted.text_x0, painted.text_y0, painted.text_x1, painted.text_y1,
                             box.x0, box.y0, box.x1, box.y1, painted.text_size});
  }
  if (painted.bar) {
    // The given progress is clamped so that it compares with what a bar can show: 1.2 is recorded
    // as 1.
    record->bars.push_back({&owner, std::clamp(given, 0.0F, 1.0F), painted.shown});
  }
}

/// Where the object's rects land on the screen: the one placement the hit
/// tests read too.
struct Where {
  // Members are initialised in the order they are declared, and fit is computed from anchor and
  // strips, so it must stay below them.
  Anchor anchor;
  Vec2 screen;
  const TopStrips& strips;
  Placement fit;

  Where(const Object& object, Vec2 on)
      : anchor(anchor_of(object)), screen(on), strips(top_strips_of(object)),
        fit(placement(anchor, on, strips)) {}
  [[nodiscard]] SpriteBox box(const UiRect& rect) const {
    return screen_box(place(rect, anchor, screen, strips), fit.scale);
  }
};

void paint_object(const World& world, const Object& object, Vec2 screen, ImDrawList& draw, ImFont* font,
                  PaintRecord* record, const HeldKeys* keys, MinimapLayout& map) {
  const Where where(object, screen);
  if (const auto* minimap = shown<Minimap>(object)) {
    lay_out_minimap(world, *minimap, map);
    paint_minimap(draw, font, map, where.fit);
  }
  if (const auto* hold = shown<HoldButton>(object)) {
    const ControlPart part = control_part(world, *hold);
    // Without a keyboard state the control is painted as not held by any key.
    paint_hold_button(draw, part, *hold, where.box(hold->rect), keys != nullptr ? keys->holds(part) : 0.0F);
  }
  if (const auto* wheel = shown<SteeringWheel>(object)) {
    paint_steering_wheel(draw, *wheel, where.box(wheel->rect));
  }
  const Parts parts(object);
  const UiRect* rect = parts.rect();
  const Appearance* look = parts.main_look();
  if (rect == nullptr || look == nullptr) {
    return;
  }
  LookPaint paint;
  paint.look = look;
  const bool words_here = shows_words(look->kind);
  // The object's own Text wins over the look's words even when it is empty. Without it, size and
  // colour stay at LookPaint's defaults.
  if (parts.text != nullptr && words_here) {
    paint.words = parts.text->text;
    paint.text_size = parts.text->font_size;
    paint.text_color = parts.text->color;
  } else {
    paint.words = look->text;
  }
  paint.progress = parts.progress(object, *look);
  // With a button present the image's tint belongs to the picture painted over the board below, so
  // the board itself is left untinted.
  if (parts.image != nullptr && parts.button == nullptr) {
    paint.tint = tint_of(*parts.image);
  }
  paint.disabled = parts.button != nullptr && !parts.button->interactable;
  const SpriteBox box = where.box(*rect);
  // The painting happens while the arguments are evaluated, so it takes place even when record is
  // null and note returns at once.
  note(record, object, paint.words, paint_look(draw, font, paint, box), box, paint.progress);

  // A picture on a button (a switch, the steering choice) shows over its board.
  if (parts.image != nullptr && parts.image->sprite && (parts.look != nullptr || parts.button != nullptr) &&
      look != &parts.image->sprite->look && parts.image->sprite->look.kind != LookKind::none) {
    // Comparing addresses keeps a picture from being painted twice. A button with an image has
    // plain_button as its main look, so the picture follows here; where main_look already chose
    // the sprite's look, the addresses match and this is skipped.
    LookPaint picture;
    picture.look = &parts.image->sprite->look;
    picture.words = picture.look->text;
    picture.progress = picture.look->amount;
    picture.tint = tint_of(*parts.image);
    picture.text_size = 22.0F;
    const SpriteBox at = where.box(parts.image->rect);
    note(record, object, picture.words, paint_look(draw, font, picture, at), at, picture.progress);
  }
  // Words the look does not show are a label of their own.
  if (parts.text != nullptr && !words_here && !parts.text->text.empty()) {
    LookPaint words;
    words.look = &plain_label;
    words.words = parts.text->text;
    words.text_size = parts.text->font_size;
    words.text_color = parts.text->color;
    const SpriteBox at = where.box(parts.text->rect);
    // The 1.0 matters only if the painter reports a bar, since note ignores it for words.
    note(record, object, words.words, paint_look(draw, font, words, at), at, 1.0F);
  }
}
} // namespace

void paint_widgets(const World& world, Vec2 screen, ImDrawList& draw, ImFont* font, WidgetPaintKept& kept,
                   PaintRecord* record, const HeldKeys* keys) {
  WidgetOrder& order = kept.order;
  // Must run before the loop, which reads both the drawn list and modal_from from the result.
  order_widgets(world, order);
  for (std::size_t i = 0; i < order.drawn.size(); ++i) {
    const Object& object = *order.drawn[i];
    // A popup that waits for an answer dims everything beneath it.
    if (i == order.modal_from) {
      // Painted just before the object at modal_from, so the shade covers what came earlier and
      // nothing after. With modal_from at 5 of 8 objects, 0 to 4 are dimmed and 5 to 7 stay
      // bright. The index matches once, so stacked popups do not darken the screen twice.
      if (const auto* look = shown<Look>(object); look != nullptr && look->look.kind == LookKind::popup) {
        draw.AddRectFilled(ImVec2(0.0F, 0.0F), ImVec2(screen.x, screen.y), IM_COL32(0, 0, 0, 110));
      }
    }
    paint_object(world, object, screen, draw, font, record, keys, kept.minimap);
  }
}

} // namespace tav::client
