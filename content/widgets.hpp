#pragma once
// Small helpers that build widgets on the 1280x720 reference canvas, each
// with its look (content/looks.hpp).

#include "content/looks.hpp"
#include "game/common/damage_notice.hpp"
#include "game/common/saving_notice.hpp"
#include "platform/object.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"

#include <string>

namespace tav::content {

inline Text& make_label(World& world, Object* parent, std::string name, UiRect rect, std::string text = {},
                        float font_size = 28.0F) {
  Text& label = world.create(std::move(name), parent).add<Text>();
  label.rect = rect;
  label.text = std::move(text);
  label.font_size = font_size;
  return label;
}

/// A button with its look, and its caption as a Text on the same object
/// (where the game may rewrite it).
inline Button& make_button(World& world, Object* parent, std::string name, UiRect rect, Binding binding,
                           std::string caption = {}, Icon icon = Icon::none,
                           ColourRole role = ColourRole::primary) {
  Object& object = world.create(std::move(name), parent);
  Button& button = object.add<Button>();
  button.rect = rect;
  button.on_click = std::move(binding);
  if (!caption.empty()) {
    Text& label = object.add<Text>();
    label.rect = rect;
    label.text = std::move(caption);
    label.font_size = 28.0F;
  }
  set_look(object, look(LookKind::button, {}, icon, role));
  return button;
}

/// A label with an icon before its words (the game writes the words).
inline Text& make_figure(World& world, Object* parent, std::string name, UiRect rect, Icon icon,
                         float font_size = 28.0F) {
  Text& label = make_label(world, parent, std::move(name), rect, {}, font_size);
  set_look(label.object(), look(LookKind::label, {}, icon));
  return label;
}

/// An image of a sprite from the table of looks, drawn as the table says.
inline Image& make_panel(World& world, Object* parent, std::string name, UiRect rect,
                         std::string_view sprite_name) {
  Image& panel = world.create(std::move(name), parent).add<Image>();
  panel.rect = rect;
  panel.sprite = sprite(sprite_name);
  return panel;
}

/// A board with a look of its own: a screen, a panel or a popup and its title.
inline Image& make_board(World& world, Object* parent, std::string name, UiRect rect,
                         std::string_view sprite_name, Appearance appearance, Layer layer = Layer::screen,
                         bool modal = false) {
  Image& board = make_panel(world, parent, std::move(name), rect, sprite_name);
  set_look(board.object(), std::move(appearance), layer, modal);
  return board;
}

/// A banner of a warning: its icon, and words the look or the game gives.
inline Text& make_banner(World& world, Object* parent, std::string name, UiRect rect, std::string words,
                         Icon icon, ColourRole role = ColourRole::warning) {
  Text& label = make_label(world, parent, std::move(name), rect, std::move(words), 26.0F);
  set_look(label.object(), look(LookKind::banner, {}, icon, role));
  return label;
}

/// The "progress is not being saved" notice, hidden while saving works, as
/// child `saving_failed` of `parent`; `watcher` carries what shows it.
inline Text& make_saving_notice(World& world, Object* parent, Object& watcher) {
  Text& label = make_label(world, parent, "saving_failed", {340.0F, 660.0F, 600.0F, 40.0F},
                           "Progress is not being saved", 24.0F);
  label.color = Color{1.0F, 0.35F, 0.3F, 1.0F};
  set_look(label.object(), look(LookKind::banner, {}, Icon::warning, ColourRole::bad), Layer::notice);
  label.object().set_active(false);
  watcher.add<game::saving_notice>().notice = label.object().ref();
  return label;
}

/// The "your save was damaged" line of the menu, as child `save_damaged` of
/// `parent`, shown when the store started from a damaged file; `watcher`
/// carries what fills it.
inline Text& make_damage_notice(World& world, Object* parent, Object& watcher) {
  Text& label = make_label(world, parent, "save_damaged", {90.0F, 556.0F, 1100.0F, 40.0F}, {}, 18.0F);
  label.color = Color{1.0F, 0.35F, 0.3F, 1.0F};
  set_look(label.object(), look(LookKind::banner, {}, Icon::warning, ColourRole::bad), Layer::notice);
  label.object().set_active(false);
  watcher.add<game::damage_notice>().notice = label.object().ref();
  return label;
}

} // namespace tav::content
