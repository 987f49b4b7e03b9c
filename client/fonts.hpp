#pragma once
// The game's fonts from Debian's packages: Comfortaa for words with Material
// Design's icons merged into the same ImGui font, so one string can hold an
// icon and its words. Loaded large, so scaled-down text stays sharp.

#include "platform/look.hpp"

#include <string_view>

struct ImFont;
struct ImFontAtlas;

namespace tav::client {

/// Adds the game font (with its icons) to `atlas`; falls back to DejaVu, then
/// to ImGui's own, where a package is missing. Never nullptr.
ImFont* load_game_font(ImFontAtlas& atlas);

/// An icon's glyph as UTF-8, empty for Icon::none.
[[nodiscard]] std::string_view icon_glyph(Icon icon);

} // namespace tav::client
