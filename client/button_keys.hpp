#pragma once
// The level's popups answered without a pointer: a player at the keys or a
// pad opens the fuel popup (F, the pad's Y: the low-fuel warning or the fuel
// button) and presses its "buy", or pays a fine (Return, the pad's A), as a
// tap on those buttons would. Names are
// SDL's own (SDL_GetKeyName, SDL_GameControllerGetStringForButton), so this
// table needs no SDL and a headless player can press the same buttons.

#include "platform/world.hpp"

#include <array>
#include <string_view>

namespace tav::client {

struct ButtonKey {
  std::string_view key;    ///< SDL's key name
  std::string_view pad;    ///< SDL's game controller button name
  std::string_view button; ///< the path of the Button it presses (content/level/ride.cpp)
};

/// Tried in order; the first button of the key that shows is pressed.
inline constexpr std::array<ButtonKey, 4> button_keys{{
    {"F", "y", "hud/warn/low_fuel"},
    {"F", "y", "hud/fl_btn"},
    {"Return", "a", "hud/fuel_pop/buy"},
    {"Return", "a", "hud/fine_pop/pay"},
}};

/// Presses the button that `key` (or, with `by_pad`, the pad's button of
/// that name) stands for, where one shows; false where none does.
bool press_button_key(World& world, std::string_view key, bool by_pad = false);

} // namespace tav::client
