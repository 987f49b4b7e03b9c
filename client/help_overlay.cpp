/*
 * Draws a titled popup board and, over it, rows of keys beside what they do, then the level rules.
 * The constructor fixes two looks once, one for the board and one shared by the lines of text.
 * paint lays everything out in canvas pixels and turns each rect into window pixels through place,
 * screen_box and ui_scale. The board is painted first, because the words have to land on top of
 * it.
 */
#include "client/help_overlay.hpp"

#include "client/look_painter.hpp"
#include "content/level_rules_words.hpp"
#include "platform/ui.hpp"

#include <array>
#include <string_view>

namespace tav::client {

namespace {
struct KeyRow {
  std::string_view keys;
  std::string_view does;
};

constexpr std::array<KeyRow, 6> key_rows{{
    {"Arrows or W A S D", "steer and drive"},
    {"Space", "brake"},
    {"F, then Return", "buy fuel; Return pays a fine"},
    {"Mouse or touch", "the on-screen buttons"},
    {"Escape", "pause"},
    {"F1", "show or hide this"},
}};

// Canvas pixels, centred: inside the middle 960 pixels a 4:3 or an upright
// screen still shows whole.
constexpr UiRect board_at{180.0F, 130.0F, 920.0F, 440.0F};
// The popup's title band takes 64 canvas pixels of the board, from 130 to 194, so the rows start
// 10 below it; six rows of 44 end at 468.
constexpr float first_row_y = 204.0F;
constexpr float row_height = 44.0F;
constexpr float keys_x = 220.0F;
constexpr float keys_w = 300.0F;
constexpr float does_x = 540.0F;
constexpr float does_w = 520.0F;
constexpr float rules_gap = 16.0F;
constexpr float rules_height = 40.0F;
constexpr float key_size = 26.0F;
constexpr float rules_size = 21.0F;
constexpr Color key_ink{1.0F, 0.85F, 0.35F, 1.0F};
constexpr Color words_ink{1.0F, 1.0F, 1.0F, 1.0F};
} // namespace

HelpOverlay::HelpOverlay() {
  board_.kind = LookKind::popup;
  board_.text = "Controls";
  board_.icon = Icon::help;
  words_.kind = LookKind::label;
}

void HelpOverlay::paint(ImDrawList& draw, ImFont* font, Vec2 screen) const {
  const float scale = ui_scale(screen);
  const auto line = [&](std::string_view text, UiRect at, float size, Color ink) {
    LookPaint paint;
    paint.look = &words_;
    paint.words = text;
    paint.text_size = size;
    paint.text_color = ink;
    (void)paint_look(draw, font, paint, screen_box(place(at, Anchor::centre, screen), scale));
  };
  LookPaint board;
  board.look = &board_;
  board.words = board_.text;
  (void)paint_look(draw, font, board, screen_box(place(board_at, Anchor::centre, screen), scale));
  float y = first_row_y;
  for (const KeyRow& row : key_rows) {
    line(row.keys, {keys_x, y, keys_w, row_height}, key_size, key_ink);
    line(row.does, {does_x, y, does_w, row_height}, key_size, words_ink);
    y += row_height;
  }
  // The rules start at 468 + 16 = 484, which leaves 86 pixels to the board's lower edge at 570:
  // room for two lines of 40.
  y += rules_gap;
  for (const std::string_view rule : content::level_rules_words) {
    line(rule, {keys_x, y, does_x + does_w - keys_x, rules_height}, rules_size, words_ink);
    y += rules_height;
  }
}

} // namespace tav::client
