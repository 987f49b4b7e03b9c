#pragma once
// Small helpers that build widgets on the 1280x720 reference canvas.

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

inline Image& make_panel(World& world, Object* parent, std::string name, UiRect rect, std::string sprite) {
  Image& panel = world.create(std::move(name), parent).add<Image>();
  panel.rect = rect;
  panel.sprite = make_sprite(std::move(sprite));
  return panel;
}

/// The "progress is not being saved" notice, hidden while saving works, as
/// child `saving_failed` of `parent`; `watcher` carries what shows it.
inline Text& make_saving_notice(World& world, Object* parent, Object& watcher) {
  Text& label = make_label(world, parent, "saving_failed", {340.0F, 660.0F, 600.0F, 40.0F},
                           "Progress is not being saved", 24.0F);
  label.color = Color{1.0F, 0.35F, 0.3F, 1.0F};
  label.object().set_active(false);
  watcher.add<game::saving_notice>().notice = label.object().ref();
  return label;
}

} // namespace tav::content
