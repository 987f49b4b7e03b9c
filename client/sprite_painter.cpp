#include "client/sprite_painter.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace tav::client {

namespace {
constexpr float pi = 3.14159265F;

ImU32 rgba(Color c, float alpha = 1.0F) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, std::clamp(c.a * alpha, 0.0F, 1.0F)));
}

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

bool has(std::string_view name, std::string_view word) { return name.find(word) != std::string_view::npos; }

struct Box {
  ImVec2 min, max, centre;
  float w, h, r, s;
};

Box box_of(const SpriteBox& b) {
  const float w = b.x1 - b.x0;
  const float h = b.y1 - b.y0;
  return {ImVec2(b.x0, b.y0),
          ImVec2(b.x1, b.y1),
          ImVec2(b.x0 + w / 2, b.y0 + h / 2),
          w,
          h,
          std::min(w, h) / 2,
          b.scale};
}

void star(ImDrawList& d, ImVec2 c, float r, ImU32 col) {
  ImVec2 points[10];
  for (int i = 0; i < 10; ++i) {
    const float a = -pi / 2 + static_cast<float>(i) * pi / 5;
    const float radius = i % 2 == 0 ? r : r * 0.45F;
    points[i] = ImVec2(c.x + std::cos(a) * radius, c.y + std::sin(a) * radius);
  }
  // A star is not convex: a fan from the centre fills it.
  for (int i = 0; i < 10; ++i) {
    d.AddTriangleFilled(c, points[i], points[(i + 1) % 10], col);
  }
}

void caption(ImDrawList& d, ImFont* font, const Box& b, std::string_view text, float size, ImU32 col,
             float y) {
  const std::string t(text);
  const ImVec2 extent = font->CalcTextSizeA(size, b.w, 0.0F, t.c_str());
  d.AddText(font, size, ImVec2(b.centre.x - extent.x / 2, y), col, t.c_str());
}

std::string words_of(std::string_view name) {
  std::string out(name);
  std::replace(out.begin(), out.end(), '_', ' ');
  if (!out.empty()) {
    out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  }
  return out;
}

void face(ImDrawList& d, const Box& b, std::string_view name, Color c) {
  const bool sad = has(name, "sad") || has(name, "angry") || has(name, "unhappy");
  const bool flat = has(name, "normal") || has(name, "ok") || has(name, "neutral");
  const Color skin = has(name, "angry") ? Color{0.95F, 0.35F, 0.25F, 1.0F} : Color{1.0F, 0.82F, 0.2F, 1.0F};
  d.AddCircleFilled(b.centre, b.r * 0.95F, rgba(times(skin, c)), 32);
  const ImU32 ink = rgba({0.2F, 0.12F, 0.05F, 1.0F});
  for (const float side : {-1.0F, 1.0F}) {
    d.AddCircleFilled(ImVec2(b.centre.x + side * b.r * 0.35F, b.centre.y - b.r * 0.25F), b.r * 0.11F, ink);
  }
  const float mouth = b.centre.y + b.r * 0.35F;
  if (flat) {
    d.AddLine(ImVec2(b.centre.x - b.r * 0.4F, mouth), ImVec2(b.centre.x + b.r * 0.4F, mouth), ink,
              b.r * 0.1F);
  } else {
    d.PathArcTo(ImVec2(b.centre.x, sad ? mouth + b.r * 0.3F : mouth - b.r * 0.25F), b.r * 0.45F,
                sad ? pi * 1.2F : pi * 0.2F, sad ? pi * 1.8F : pi * 0.8F, 16);
    d.PathStroke(ink, 0, b.r * 0.1F);
  }
}

void lock(ImDrawList& d, const Box& b, Color c) {
  const ImU32 col = rgba(times({0.85F, 0.7F, 0.2F, 1.0F}, c));
  d.PathArcTo(ImVec2(b.centre.x, b.centre.y - b.r * 0.1F), b.r * 0.42F, pi, 2 * pi, 16);
  d.PathStroke(col, 0, b.r * 0.18F);
  d.AddRectFilled(ImVec2(b.centre.x - b.r * 0.65F, b.centre.y - b.r * 0.1F),
                  ImVec2(b.centre.x + b.r * 0.65F, b.centre.y + b.r * 0.85F), col, b.r * 0.12F);
  d.AddCircleFilled(ImVec2(b.centre.x, b.centre.y + b.r * 0.3F), b.r * 0.13F,
                    rgba({0.2F, 0.15F, 0.05F, 1.0F}));
}

void pin(ImDrawList& d, const Box& b, Color c, bool house) {
  const ImU32 col = rgba(c);
  if (house) {
    d.AddTriangleFilled(ImVec2(b.centre.x, b.min.y + b.h * 0.1F), ImVec2(b.min.x + b.w * 0.08F, b.centre.y),
                        ImVec2(b.max.x - b.w * 0.08F, b.centre.y), col);
    d.AddRectFilled(ImVec2(b.min.x + b.w * 0.2F, b.centre.y),
                    ImVec2(b.max.x - b.w * 0.2F, b.max.y - b.h * 0.08F), col);
    return;
  }
  d.AddCircleFilled(ImVec2(b.centre.x, b.centre.y - b.r * 0.25F), b.r * 0.6F, col, 24);
  d.AddTriangleFilled(ImVec2(b.centre.x - b.r * 0.5F, b.centre.y),
                      ImVec2(b.centre.x + b.r * 0.5F, b.centre.y), ImVec2(b.centre.x, b.max.y), col);
  d.AddCircleFilled(ImVec2(b.centre.x, b.centre.y - b.r * 0.25F), b.r * 0.25F, rgba({1, 1, 1, 1}), 16);
}

void switch_sprite(ImDrawList& d, ImFont* font, const Box& b, bool on, Color c) {
  const Color base = on ? Color{0.2F, 0.75F, 0.3F, 1.0F} : Color{0.55F, 0.55F, 0.58F, 1.0F};
  d.AddRectFilled(b.min, b.max, rgba(times(base, c)), b.h / 2);
  const float knob = b.h * 0.4F;
  const float x = on ? b.max.x - b.h / 2 : b.min.x + b.h / 2;
  d.AddCircleFilled(ImVec2(x, b.centre.y), knob, rgba({1, 1, 1, 1}), 24);
  caption(d, font, b, on ? "ON" : "OFF", b.h * 0.45F, rgba({1, 1, 1, 1}), b.centre.y - b.h * 0.23F);
}

void arrow(ImDrawList& d, const Box& b, std::string_view name, Color c) {
  float angle = 0.0F; // pointing right
  if (has(name, "left")) {
    angle = pi;
  } else if (has(name, "up") || has(name, "forward") || has(name, "accel")) {
    angle = -pi / 2;
  } else if (has(name, "down") || has(name, "back") || has(name, "reverse")) {
    angle = pi / 2;
  }
  d.AddCircleFilled(b.centre, b.r, rgba({0.1F, 0.1F, 0.12F, 0.55F}), 32);
  const auto at = [&](float along, float across) {
    return ImVec2(b.centre.x + (std::cos(angle) * along - std::sin(angle) * across) * b.r,
                  b.centre.y + (std::sin(angle) * along + std::cos(angle) * across) * b.r);
  };
  d.AddTriangleFilled(at(0.65F, 0.0F), at(-0.1F, -0.55F), at(-0.1F, 0.55F), rgba(c));
  d.AddRectFilled(at(-0.55F, -0.2F), at(-0.1F, 0.2F), rgba(c));
}

void tilt(ImDrawList& d, const Box& b, Color c) {
  const ImU32 col = rgba(c);
  const float a = 0.35F;
  ImVec2 corners[4];
  const float hw = b.r * 0.45F;
  const float hh = b.r * 0.8F;
  const ImVec2 local[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
  for (int i = 0; i < 4; ++i) {
    corners[i] = ImVec2(b.centre.x + local[i].x * std::cos(a) - local[i].y * std::sin(a),
                        b.centre.y + local[i].x * std::sin(a) + local[i].y * std::cos(a));
  }
  d.AddPolyline(corners, 4, col, ImDrawFlags_Closed, b.r * 0.1F);
  d.PathArcTo(b.centre, b.r * 0.95F, pi * 1.1F, pi * 1.45F, 10);
  d.PathStroke(col, 0, b.r * 0.08F);
}

void gauge(ImDrawList& d, const Box& b, Color c, float fill) {
  const ImVec2 centre(b.centre.x, b.centre.y + b.r * 0.35F);
  const float r = b.r * 0.9F;
  d.PathArcTo(centre, r, pi, 2 * pi, 24);
  d.PathStroke(rgba({0.15F, 0.15F, 0.18F, 0.8F}), 0, r * 0.22F);
  d.PathArcTo(centre, r, pi, pi + pi * std::clamp(fill, 0.0F, 1.0F), 24);
  d.PathStroke(rgba(c), 0, r * 0.22F);
  const float a = pi + pi * std::clamp(fill, 0.0F, 1.0F);
  d.AddLine(centre, ImVec2(centre.x + std::cos(a) * r * 0.8F, centre.y + std::sin(a) * r * 0.8F),
            rgba({0.9F, 0.1F, 0.1F, 1.0F}), r * 0.08F);
}

void bar(ImDrawList& d, const Box& b, Color c, float fill) {
  d.AddRectFilled(b.min, b.max, rgba({0.1F, 0.1F, 0.12F, 0.6F}), b.h * 0.3F);
  const float x = b.min.x + b.w * std::clamp(fill, 0.0F, 1.0F);
  if (x > b.min.x) {
    d.AddRectFilled(b.min, ImVec2(x, b.max.y), rgba(c), b.h * 0.3F);
  }
}

void clock(ImDrawList& d, const Box& b, Color c) {
  d.AddRectFilled(b.min, b.max, rgba({0.08F, 0.1F, 0.16F, 0.7F}), 10 * b.s);
  const ImVec2 centre(b.min.x + b.h / 2, b.centre.y);
  const float r = b.h * 0.36F;
  d.AddCircle(centre, r, rgba(c), 24, 3 * b.s);
  d.AddLine(centre, ImVec2(centre.x, centre.y - r * 0.7F), rgba(c), 3 * b.s);
  d.AddLine(centre, ImVec2(centre.x + r * 0.5F, centre.y), rgba(c), 3 * b.s);
}

void star_counter(ImDrawList& d, const Box& b, Color c) {
  d.AddRectFilled(b.min, b.max, rgba({0.08F, 0.1F, 0.16F, 0.7F}), 10 * b.s);
  star(d, ImVec2(b.min.x + b.h / 2, b.centre.y), b.h * 0.38F, rgba(times({1.0F, 0.8F, 0.1F, 1.0F}, c)));
}

void panel(ImDrawList& d, ImFont* font, const Box& b, std::string_view name, Color c) {
  Color board{0.1F, 0.14F, 0.24F, 0.92F};
  if (has(name, "fail") || has(name, "over")) {
    board = {0.35F, 0.08F, 0.08F, 0.92F};
  } else if (has(name, "complete") || has(name, "win")) {
    board = {0.08F, 0.3F, 0.12F, 0.92F};
  }
  const float rounding = 18 * b.s;
  d.AddRectFilled(b.min, b.max, rgba(times(board, c)), rounding);
  d.AddRect(b.min, b.max, rgba({1, 1, 1, 0.6F}), rounding, 0, 3 * b.s);
  const float size = std::min(44 * b.s, b.h * 0.3F);
  caption(d, font, b, words_of(name), size, rgba({1, 1, 1, 1}), b.min.y + b.h * 0.08F);
}

void loading(ImDrawList& d, ImFont* font, const Box& b) {
  d.AddRectFilledMultiColor(b.min, b.max, rgba({0.1F, 0.2F, 0.45F, 1}), rgba({0.1F, 0.2F, 0.45F, 1}),
                            rgba({0.95F, 0.65F, 0.2F, 1}), rgba({0.95F, 0.65F, 0.2F, 1}));
  caption(d, font, b, "TAVLOMIR", b.h * 0.16F, rgba({1, 1, 1, 1}), b.min.y + b.h * 0.3F);
  caption(d, font, b, "Loading ...", b.h * 0.06F, rgba({1, 1, 1, 0.9F}), b.min.y + b.h * 0.62F);
}
} // namespace

void paint_sprite(ImDrawList& draw, ImFont* font, std::string_view name, const SpriteBox& sprite, Color color,
                  float fill) {
  const Box b = box_of(sprite);
  if (b.w <= 0 || b.h <= 0) {
    return;
  }
  if (has(name, "loading")) {
    loading(draw, font, b);
  } else if (has(name, "star_counter")) {
    star_counter(draw, b, color);
  } else if (has(name, "star")) {
    star(draw, b.centre, b.r, rgba(times({1.0F, 0.8F, 0.1F, 1.0F}, color)));
  } else if (has(name, "lock")) {
    lock(draw, b, color);
  } else if (has(name, "face") || has(name, "happy") || has(name, "sad") || has(name, "angry")) {
    face(draw, b, name, color);
  } else if (has(name, "home")) {
    pin(draw, b, color, true);
  } else if (has(name, "indicator") || has(name, "pin") || has(name, "marker")) {
    pin(draw, b, color, false);
  } else if (name == "on" || name == "off" || name.ends_with("_on") || name.ends_with("_off")) {
    switch_sprite(draw, font, b, !name.ends_with("off"), color);
  } else if (has(name, "arrow") || name == "left" || name == "right") {
    arrow(draw, b, name, color);
  } else if (has(name, "tilt")) {
    tilt(draw, b, color);
  } else if (has(name, "gauge") || has(name, "fuel") || has(name, "speed")) {
    gauge(draw, b, color, fill);
  } else if (has(name, "bar") || has(name, "fill") || has(name, "progress")) {
    bar(draw, b, color, fill);
  } else if (has(name, "clock") || has(name, "timer")) {
    clock(draw, b, color);
  } else {
    panel(draw, font, b, name, color);
  }
}

} // namespace tav::client
