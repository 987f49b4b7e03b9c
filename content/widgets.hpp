#pragma once
// Small helpers that build widgets on the 1280x720 reference canvas.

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

} // namespace tav::content
