#include "client/widget_painter.hpp"

#include "client/sprite_painter.hpp"
#include "client/widget_hits.hpp"
#include "platform/object.hpp"
#include "platform/ui.hpp"

#include <imgui.h>

#include <algorithm>

namespace tav::client {

namespace {
ImU32 rgba(Color c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

SpriteBox box_of(const UiRect& r, const CanvasFit& fit) {
  const Vec2 a = fit.to_window({r.x, r.y});
  const Vec2 b = fit.to_window({r.x + r.w, r.y + r.h});
  return {a.x, a.y, b.x, b.y, fit.scale};
}

template <class T> const T* shown(const Object& object) {
  const T* widget = object.get<T>();
  return widget != nullptr && widget->enabled() ? widget : nullptr;
}

void paint_button_board(ImDrawList& d, const SpriteBox& b) {
  d.AddRectFilled(ImVec2(b.x0, b.y0), ImVec2(b.x1, b.y1), rgba({0.15F, 0.35F, 0.7F, 0.9F}), 12 * b.scale);
  d.AddRect(ImVec2(b.x0, b.y0), ImVec2(b.x1, b.y1), rgba({1, 1, 1, 0.7F}), 12 * b.scale, 0, 2 * b.scale);
}

void paint_disabled(ImDrawList& d, const SpriteBox& b) {
  d.AddRectFilled(ImVec2(b.x0, b.y0), ImVec2(b.x1, b.y1), rgba({0.3F, 0.3F, 0.3F, 0.6F}), 12 * b.scale);
}

void paint_slider(ImDrawList& d, const Slider& slider, const SpriteBox& b) {
  const float mid = (b.y0 + b.y1) / 2;
  const float h = (b.y1 - b.y0) * 0.25F;
  d.AddRectFilled(ImVec2(b.x0, mid - h / 2), ImVec2(b.x1, mid + h / 2), rgba({0.2F, 0.2F, 0.25F, 0.9F}),
                  h / 2);
  const float range = slider.max_value - slider.min_value;
  const float t = range != 0.0F ? std::clamp((slider.value() - slider.min_value) / range, 0.0F, 1.0F) : 0.0F;
  const float x = b.x0 + (b.x1 - b.x0) * t;
  d.AddRectFilled(ImVec2(b.x0, mid - h / 2), ImVec2(x, mid + h / 2), rgba({0.3F, 0.7F, 1.0F, 1.0F}), h / 2);
  d.AddCircleFilled(ImVec2(x, mid), (b.y1 - b.y0) * 0.4F, rgba(white), 24);
}

void paint_toggle(ImDrawList& d, ImFont* font, const Toggle& toggle, const SpriteBox& b) {
  paint_sprite(d, font, toggle.is_on() ? "on" : "off", b, white, 1.0F);
}

void paint_text(ImDrawList& d, ImFont* font, const Text& text, const SpriteBox& b) {
  if (text.text.empty()) {
    return;
  }
  const float size = std::max(text.font_size, 1.0F) * b.scale;
  const float width = b.x1 - b.x0;
  const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, width, text.text.c_str());
  // Centred on the rect's height, as a label's text usually sits.
  const float y = b.y0 + std::max((b.y1 - b.y0 - extent.y) / 2, 0.0F);
  // A thin dark edge keeps white text readable on a bright sky.
  const Color edge{0.0F, 0.0F, 0.0F, 0.6F * text.color.a};
  d.AddText(font, size, ImVec2(b.x0 + b.scale * 1.5F, y + b.scale * 1.5F), rgba(edge), text.text.c_str(),
            nullptr, width);
  d.AddText(font, size, ImVec2(b.x0, y), rgba(text.color), text.text.c_str(), nullptr, width);
}
} // namespace

void paint_widgets(const World& world, const CanvasFit& fit, ImDrawList& draw, ImFont* font) {
  for_each_shown(world, [&](Object& object) {
    const Image* image = shown<Image>(object);
    const Button* button = shown<Button>(object);
    if (button != nullptr && image == nullptr) {
      paint_button_board(draw, box_of(button->rect, fit));
    }
    if (image != nullptr) {
      const std::string_view name =
          image->sprite ? std::string_view(image->sprite->name) : std::string_view();
      const Color tint = image->sprite ? image->sprite->tint : white;
      const Color c{image->color.r * tint.r, image->color.g * tint.g, image->color.b * tint.b,
                    image->color.a * tint.a};
      paint_sprite(draw, font, name, box_of(image->rect, fit), c, image->fill_amount);
    }
    if (button != nullptr && !button->interactable) {
      paint_disabled(draw, box_of(button->rect, fit));
    }
    if (const auto* slider = shown<Slider>(object)) {
      paint_slider(draw, *slider, box_of(slider->rect, fit));
    }
    if (const auto* toggle = shown<Toggle>(object)) {
      paint_toggle(draw, font, *toggle, box_of(toggle->rect, fit));
    }
    if (const auto* text = shown<Text>(object)) {
      paint_text(draw, font, *text, box_of(text->rect, fit));
    }
  });
}

} // namespace tav::client
