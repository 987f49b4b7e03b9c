#pragma once
// The on-screen driving controls drawn at their rects: the gas and brake
// pedals, the steering arrows and, when it is shown, the steering wheel.
// A button's part comes from the DrivingControls that lists it (else from
// its object's name); a held one is drawn pressed in and lit, the wheel
// turned by its steer.

#include "client/sprite_painter.hpp"
#include "platform/vehicle.hpp"
#include "platform/world.hpp"

#include <cstdint>

struct ImDrawList;

namespace tav::client {

enum class ControlPart : std::uint8_t { gas, brake, left, right, other };

/// The part `button` plays on the controls of `world`.
[[nodiscard]] ControlPart control_part(const World& world, const HoldButton& button);

/// `by_keys` (0 to 1) is how far the keyboard holds the same part: drawn as held as the finger's.
void paint_hold_button(ImDrawList& draw, ControlPart part, const HoldButton& button, const SpriteBox& box,
                       float by_keys = 0.0F);
void paint_steering_wheel(ImDrawList& draw, const SteeringWheel& wheel, const SpriteBox& box);

} // namespace tav::client
