#pragma once
// Looks as data: the theme's colours by role, the one table of the sprites
// the game switches and how each looks, and the helpers that give a widget
// its look. A client paints what these say; it never reads a name.

#include "platform/assets.hpp"
#include "platform/look.hpp"

#include <string>
#include <string_view>

namespace tav {
class Object;
class Look;
} // namespace tav

namespace tav::content {

/// The theme: a role's colour, and the colour of words and icons drawn on it.
[[nodiscard]] Color theme_colour(ColourRole role);
[[nodiscard]] Color theme_ink(ColourRole role);

/// The sprite `name` of the table with its look and tint; a name the table
/// lacks gets a look that draws nothing, which the walk over the screens reports.
[[nodiscard]] SpriteRef sprite(std::string_view name, Color tint = white);

[[nodiscard]] inline Appearance look(LookKind kind, std::string text = {}, Icon icon = Icon::none,
                                     ColourRole role = ColourRole::plain) {
  return Appearance{kind, std::move(text), icon, role, 1.0F};
}

/// Gives `object` its look (replacing one it had, but keeping its anchor);
/// `layer` counts only for a top-level object.
Look& set_look(Object& object, Appearance appearance, Layer layer = Layer::screen, bool modal = false);

/// Holds `object`, and what beneath it declares no anchor, to `anchor` of the
/// screen. An object without a look gets one that draws nothing: give it
/// only to objects that have a look or whose widgets draw themselves (the
/// driving controls, the map, a group).
Look& anchor_to(Object& object, Anchor anchor);

} // namespace tav::content
