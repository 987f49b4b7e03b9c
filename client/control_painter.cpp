/*
 * Turns the state of the driving controls into ImGui draw-list shapes, keeping nothing between
 * frames. control_part settles which control a button is, and paint_hold_button takes that answer,
 * joins finger and keyboard hold into one amount, and sends the sunken box to the pedal or arrow
 * shape. The steering wheel has its own path and reads its grab and steer straight from the
 * widget. Sizes follow the box, while outline widths of the buttons follow its scale.
 */
#include "client/control_painter.hpp"

#include "platform/object.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tav::client {

namespace {
constexpr float pi = std::numbers::pi_v<float>;
// How far a held button sinks, as a share of its size.
constexpr float pressed_in = 0.06F;

ImU32 rgba(Color c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

// Brightens by up to 1.6 times at amount 1; the arrows pass 2.5 times their hold and so reach 2.5.
// Each channel stops at 1 and alpha is left alone, so a lit control stays as see-through as
// before.
Color lit(Color c, float amount) {
  const float by = 1.0F + 0.6F * amount;
  return {std::min(c.r * by, 1.0F), std::min(c.g * by, 1.0F), std::min(c.b * by, 1.0F), c.a};
}

bool is(const Ref<HoldButton>& ref, const HoldButton& button) { return ref.get() == &button; }

/// The box shrunk towards its centre by `share` of its size on each side.
SpriteBox inset(const SpriteBox& b, float share) {
  // At the full share of 0.06 a box 100 wide loses 6 on each side and keeps 88. The scale is
  // passed on unchanged, so outlines and corner rounding don't thin as the button sinks.
  const float dx = (b.x1 - b.x0) * share;
  const float dy = (b.y1 - b.y0) * share;
  return {b.x0 + dx, b.y0 + dy, b.x1 - dx, b.y1 - dy, b.scale};
}

void pedal(ImDrawList& d, const SpriteBox& b, Color base, float held, int ribs) {
  const float rounding = 14.0F * b.scale;
  d.AddRectFilled(ImVec2(b.x0, b.y0), ImVec2(b.x1, b.y1), rgba(lit(base, held)), rounding);
  const float w = b.x1 - b.x0;
  const float h = b.y1 - b.y0;
  const ImU32 rib = rgba({0.05F, 0.05F, 0.06F, 0.55F});
  for (int i = 0; i < ribs; ++i) {
    // Ribs split the height evenly: four of them sit at 1/5, 2/5, 3/5 and 4/5. With none, the loop
    // never runs and the face stays plain.
    const float y = b.y0 + h * (static_cast<float>(i) + 1.0F) / static_cast<float>(ribs + 1);
    d.AddRectFilled(ImVec2(b.x0 + w * 0.18F, y - h * 0.03F), ImVec2(b.x1 - w * 0.18F, y + h * 0.03F), rib,
                    h * 0.03F);
  }
  const Color edge = held > 0.0F ? Color{1.0F, 1.0F, 0.75F, 1.0F} : Color{1.0F, 1.0F, 1.0F, 0.6F};
  d.AddRect(ImVec2(b.x0, b.y0), ImVec2(b.x1, b.y1), rgba(edge), rounding, 0,
            (held > 0.0F ? 5.0F : 2.5F) * b.scale);
}

void arrow_button(ImDrawList& d, const SpriteBox& b, float direction, float held) {
  const ImVec2 c((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2);
  const float r = std::min(b.x1 - b.x0, b.y1 - b.y0) / 2;
  d.AddCircleFilled(c, r, rgba(lit({0.12F, 0.14F, 0.2F, 0.7F}, held * 2.5F)), 40);
  const Color edge = held > 0.0F ? Color{1.0F, 0.85F, 0.2F, 1.0F} : Color{1.0F, 1.0F, 1.0F, 0.6F};
  d.AddCircle(c, r, rgba(edge), 40, (held > 0.0F ? 5.0F : 2.5F) * b.scale);
  const ImU32 ink = rgba(held > 0.0F ? Color{1.0F, 0.85F, 0.2F, 1.0F} : white);
  // Offsets are shares of the radius, with `along` pointing the way the arrow does; a direction of
  // -1 mirrors the one shape for the left button.
  const auto at = [&](float along, float across) {
    return ImVec2(c.x + direction * along * r, c.y + across * r);
  };
  d.AddTriangleFilled(at(0.6F, 0.0F), at(-0.05F, -0.5F), at(-0.05F, 0.5F), ink);
  d.AddRectFilled(at(-0.5F, -0.18F), at(-0.05F, 0.18F), ink);
}
} // namespace

// Matches by identity against every DrivingControls first, so a button listed there keeps its
// listed part whatever its object is called.
ControlPart control_part(const World& world, const HoldButton& button) {
  for (const DrivingControls* controls : world.find_all<DrivingControls>()) {
    if (is(controls->gas, button)) {
      return ControlPart::gas;
    }
    if (is(controls->brake, button)) {
      return ControlPart::brake;
    }
    if (is(controls->left, button)) {
      return ControlPart::left;
    }
    if (is(controls->right, button)) {
      return ControlPart::right;
    }
  }
  // Reached only when no controls list the button; the name must match exactly, otherwise it is
  // drawn as a plain pedal.
  const std::string& name = button.object().name();
  if (name == "gas") {
    return ControlPart::gas;
  }
  if (name == "brake") {
    return ControlPart::brake;
  }
  if (name == "left") {
    return ControlPart::left;
  }
  if (name == "right") {
    return ControlPart::right;
  }
  return ControlPart::other;
}

void paint_hold_button(ImDrawList& draw, ControlPart part, const HoldButton& button, const SpriteBox& box,
                       float by_keys) {
  // The stronger hold wins instead of the two adding up, and the clamp keeps the sinking within
  // pressed_in.
  const float held = std::clamp(std::max(button.amount(), by_keys), 0.0F, 1.0F);
  const SpriteBox b = held > 0.0F ? inset(box, pressed_in * held) : box;
  switch (part) {
  case ControlPart::gas:
    pedal(draw, b, {0.2F, 0.55F, 0.25F, 0.85F}, held, 4);
    return;
  case ControlPart::brake:
    pedal(draw, b, {0.6F, 0.18F, 0.15F, 0.85F}, held, 3);
    return;
  case ControlPart::left:
    arrow_button(draw, b, -1.0F, held);
    return;
  case ControlPart::right:
    arrow_button(draw, b, 1.0F, held);
    return;
  case ControlPart::other:
    pedal(draw, b, {0.3F, 0.32F, 0.4F, 0.85F}, held, 0);
    return;
  }
}

void paint_steering_wheel(ImDrawList& draw, const SteeringWheel& wheel, const SpriteBox& b) {
  const ImVec2 c((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2);
  const float r = std::min(b.x1 - b.x0, b.y1 - b.y0) / 2 * 0.92F;
  const bool grabbed = wheel.grabbed();
  const ImU32 rim = rgba(grabbed ? Color{0.25F, 0.25F, 0.3F, 0.95F} : Color{0.12F, 0.12F, 0.15F, 0.85F});
  draw.AddCircle(c, r * 0.86F, rim, 48, r * 0.18F);
  draw.AddCircleFilled(c, r * 0.22F, rim, 32);
  // Three spokes, the wheel turned a quarter turn at full lock.
  const float turn = std::clamp(wheel.steer(), -1.0F, 1.0F) * pi / 2;
  // Screen y grows downwards, so pi/2 points straight down and the other two up to the left and
  // right; a positive steer therefore turns the wheel clockwise. The spokes end at 0.8 of the
  // radius, inside the rim's band of 0.77 to 0.95.
  for (const float spoke : {pi / 2, pi * 7 / 6, -pi / 6}) {
    const float a = spoke + turn;
    draw.AddLine(c, ImVec2(c.x + std::cos(a) * r * 0.8F, c.y + std::sin(a) * r * 0.8F), rim, r * 0.12F);
  }
  // The mark at the top shows how far it is turned.
  const float top = -pi / 2 + turn;
  const ImU32 mark = rgba(grabbed ? Color{1.0F, 0.85F, 0.2F, 1.0F} : white);
  // Centred on the rim's own radius, so it rides along the rim: at steer 0 it is at the top, at
  // steer 1 at the far right.
  draw.AddCircleFilled(ImVec2(c.x + std::cos(top) * r * 0.86F, c.y + std::sin(top) * r * 0.86F), r * 0.1F,
                       mark, 16);
}

} // namespace tav::client
