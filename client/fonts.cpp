#include "client/fonts.hpp"

#include <imgui.h>

#include <array>
#include <filesystem>

namespace tav::client {

namespace {
// scripts/deps installs these with the client's other packages.
constexpr const char* text_font_file = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
constexpr const char* fallback_font_file = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* icon_font_file =
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
constexpr float font_pixels = 64.0F;
// Icons sit a little lower than the words' capitals without this.
constexpr float icon_drop = 12.0F;

// By Icon's order; the private-use code points of Material Design Icons.
constexpr std::array<ImWchar, icon_count> glyphs{
    0,      // none
    0xe037, // play
    0xe034, // pause
    0xe042, // restart
    0xe044, // next
    0xe5d2, // menu
    0xe5cd, // close
    0xe8b8, // settings
    0xe80d, // share
    0xe8dc, // rate
    0xe8ac, // quit
    0xe887, // help
    0xe5c4, // back
    0xe5cb, // left
    0xe5cc, // right
    0xe838, // star
    0xe8b5, // clock
    0xe546, // fuel
    0xe227, // money
    0xe90e, // fine
    0xe903, // seat
    0xe559, // deliveries
    0xea3f, // rank
    0xe897, // lock
    0xe002, // warning
    0xe9e4, // speed
    0xe63a, // video
    0xe80b, // web
    0xe050, // sound
    0xe405, // music
    0xe30f, // arrows
    0xe1c1, // tilt
    0xe815, // happy
    0xe813, // content
    0xe814, // sad
    0xe86c, // check
    0xe158, // mail
    0xe531, // car
    0xea3d, // engine
    0xef3b, // road
    0xe430, // sun
    0xf03d, // moon
    0xe1c6, // evening
    0xe3ea, // rain
    0xeb3b, // snow
    0xe2bd, // fog
    0xea23, // trophy
};

/// Each glyph once as UTF-8, three bytes and a terminator, in Icon's order.
struct GlyphTexts {
  std::array<std::array<char, 4>, icon_count> texts{};
  constexpr GlyphTexts() {
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      const unsigned c = glyphs[i];
      if (c != 0) {
        texts[i] = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                    static_cast<char>(0x80 | (c & 0x3F)), '\0'};
      }
    }
  }
};
constexpr GlyphTexts glyph_texts;

// Only the icons the game draws go into the atlas, each a range of one, so
// the atlas stays small; ImGui keeps the pointer until the atlas is built.
struct IconRanges {
  std::array<ImWchar, 2 * icon_count + 1> ranges{};
  constexpr IconRanges() {
    std::size_t at = 0;
    for (const ImWchar c : glyphs) {
      if (c != 0) {
        ranges[at++] = c;
        ranges[at++] = c;
      }
    }
  }
};
constexpr IconRanges icon_ranges;
} // namespace

std::string_view icon_glyph(Icon icon) {
  const auto i = static_cast<std::size_t>(icon);
  return i < glyph_texts.texts.size() ? std::string_view(glyph_texts.texts[i].data()) : std::string_view();
}

ImFont* load_game_font(ImFontAtlas& atlas) {
  ImFont* font = nullptr;
  for (const char* file : {text_font_file, fallback_font_file}) {
    if (font == nullptr && std::filesystem::exists(file)) {
      font = atlas.AddFontFromFileTTF(file, font_pixels);
    }
  }
  if (font == nullptr) {
    return atlas.AddFontDefault();
  }
  if (std::filesystem::exists(icon_font_file)) {
    ImFontConfig merge;
    merge.MergeMode = true;
    merge.GlyphOffset = ImVec2(0.0F, icon_drop);
    merge.GlyphMinAdvanceX = font_pixels;
    atlas.AddFontFromFileTTF(icon_font_file, font_pixels, &merge, icon_ranges.ranges.data());
  }
  return font;
}

} // namespace tav::client
