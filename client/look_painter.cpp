/*
 * Draws one widget into an ImGui draw list and reports what was drawn. paint_look turns the
 * sprite's rect into a Box in window pixels, limits the progress to 0 to 1 and hands over to one
 * function per kind of look. Those functions size their words with fit_line, place them with
 * draw_line or centred, and take colours from the theme through board_of and ink_of. The Painted
 * record is filled along the way: draw_line notes where words went, and the bar, gauge and slider
 * note how much is filled. Later shapes cover earlier ones, so boards come before words and the
 * disabled veil comes last.
 */
#include "client/look_painter.hpp"

#include "client/fonts.hpp"
#include "content/looks.hpp"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

namespace tav::client {

namespace {
constexpr float pi = std::numbers::pi_v<float>;
constexpr float rounding = 14.0F; // canvas pixels, for boards
constexpr float padding = 10.0F;  // canvas pixels between a board's edge and its words
// Sizes the titles of panels and popups, and through them the title band, which is 1.6 times as
// high: 64 canvas pixels unless the board is low.
constexpr float title_size = 40.0F;
constexpr Color shadow{0.0F, 0.0F, 0.0F, 0.55F};
constexpr Color rim{1.0F, 1.0F, 1.0F, 0.65F};
constexpr Color track{0.08F, 0.09F, 0.12F, 0.7F};

// Alpha is clamped here, and ImGui saturates every channel as it packs it, so a tint above 1
// cannot spill into a neighbouring channel.
ImU32 rgba(Color c) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, std::clamp(c.a, 0.0F, 1.0F)));
}
// Tints channel by channel: white leaves a colour as it is, and a tint with alpha 0.5 halves its
// opacity.
Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A rect in window pixels, y growing downwards, with s as window pixels per canvas pixel. Lengths
// given in canvas pixels, such as rounding and padding, must be multiplied by s before they are
// drawn. An inset of more than half a side gives a negative width or height.
struct Box {
  float x0, y0, x1, y1, s;
  [[nodiscard]] float w() const { return x1 - x0; }
  [[nodiscard]] float h() const { return y1 - y0; }
  [[nodiscard]] ImVec2 min() const { return {x0, y0}; }
  [[nodiscard]] ImVec2 max() const { return {x1, y1}; }
  [[nodiscard]] ImVec2 centre() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
  [[nodiscard]] Box inset(float dx, float dy) const { return {x0 + dx, y0 + dy, x1 - dx, y1 - dy, s}; }
};

/// One line of an icon and words, fitted to a width and height.
struct Line {
  // Both strings are views, so the text they point to must outlive the Line.
  std::string_view glyph;
  std::string_view words;
  // Window pixels: the font size, and also taken as the height of the line when it is placed.
  float size = 0.0F;
  float glyph_w = 0.0F;
  float words_w = 0.0F;
  float gap = 0.0F;
  [[nodiscard]] float width() const { return glyph_w + gap + words_w; }
};

// Picks the largest size up to want that fits max_h and max_w, then never goes below least. Since
// least wins over both limits, a long text in a small box overruns the box instead of becoming
// unreadable.
Line fit_line(ImFont* font, std::string_view glyph, std::string_view words, float want, float max_w,
              float max_h, float least) {
  Line line{glyph, words, std::max(std::min(want, max_h), least)};
  const auto measure = [&] {
    line.glyph_w =
        glyph.empty()
            ? 0.0F
            : font->CalcTextSizeA(line.size, FLT_MAX, 0.0F, glyph.data(), glyph.data() + glyph.size()).x;
    line.words_w =
        words.empty()
            ? 0.0F
            : font->CalcTextSizeA(line.size, FLT_MAX, 0.0F, words.data(), words.data() + words.size()).x;
    // The gap exists only between an icon and words, so either of them alone is centred without a
    // stray offset.
    line.gap = !glyph.empty() && !words.empty() ? line.size * 0.3F : 0.0F;
  };
  measure();
  // Width grows about in step with size, so one correction is enough: 28 pixels measuring 200 wide
  // in a space of 100 becomes 14. The second test avoids dividing by zero for an empty line when
  // max_w is negative.
  if (line.width() > max_w && line.width() > 0.0F) {
    line.size = std::max(line.size * max_w / line.width(), least);
    // The widths must be measured again, because placing the words and centring the line both rely
    // on them at the final size.
    measure();
  }
  return line;
}

// The position is the text's top left corner. The end pointer is passed along because a
// string_view need not end in a null character.
void text(ImDrawList& d, ImFont* font, float size, ImVec2 at, Color ink, std::string_view s, bool edged) {
  if (s.empty()) {
    return;
  }
  if (edged) {
    const float off = std::max(1.0F, size * 0.05F);
    // The shadow goes down before the text so that it lies under it, and it fades with the ink:
    // ink alpha 0.9 gives 0.55 * 0.9 = 0.495.
    d.AddText(font, size, ImVec2(at.x + off, at.y + off), rgba(times(shadow, {1, 1, 1, ink.a})), s.data(),
              s.data() + s.size());
  }
  d.AddText(font, size, at, rgba(ink), s.data(), s.data() + s.size());
}

/// Draws `line` with its left end at `x` and its middle at `mid_y`; what it covers goes to `out`.
void draw_line(ImDrawList& d, ImFont* font, const Line& line, float x, float mid_y, Color glyph_ink,
               Color words_ink, bool edged, Painted& out) {
  const float y = mid_y - line.size / 2;
  text(d, font, line.size, ImVec2(x, y), glyph_ink, line.glyph, edged);
  text(d, font, line.size, ImVec2(x + line.glyph_w + line.gap, y), words_ink, line.words, edged);
  // Only words are reported, not icons. A line holding just an icon leaves the record untouched,
  // so a widget that draws its icon and words as two lines still reports the words.
  if (!line.words.empty()) {
    out.words = true;
    out.text_x0 = x + line.glyph_w + line.gap;
    out.text_x1 = out.text_x0 + line.words_w;
    out.text_y0 = y;
    out.text_y1 = y + line.size;
    out.text_size = line.size;
  }
}

// Centres the line between the left and right edges, but takes its height from the caller so that
// several lines can be stacked in one box. A line wider than the box sticks out equally at both
// ends.
void centred(ImDrawList& d, ImFont* font, const Line& line, const Box& b, float mid_y, Color glyph_ink,
             Color words_ink, bool edged, Painted& out) {
  draw_line(d, font, line, (b.x0 + b.x1 - line.width()) / 2, mid_y, glyph_ink, words_ink, edged, out);
}

// A plain role counts as no choice, and the kind's own fallback takes its place. ink_of follows
// the same rule, so a widget must give both the same fallback or its words get the ink of another
// board.
Color board_of(const Appearance& look, Color tint, ColourRole fallback) {
  const ColourRole role = look.role == ColourRole::plain ? fallback : look.role;
  return times(content::theme_colour(role), tint);
}

Color ink_of(const Appearance& look, ColourRole fallback) {
  return content::theme_ink(look.role == ColourRole::plain ? fallback : look.role);
}

// The rim is drawn after the fill and with the same rounding, so it follows the corners and is not
// covered.
void board(ImDrawList& d, const Box& b, Color fill) {
  d.AddRectFilled(b.min(), b.max(), rgba(fill), rounding * b.s);
  d.AddRect(b.min(), b.max(), rgba(rim), rounding * b.s, 0, 2.0F * b.s);
}

// The ink comes from the role alone, so a tint changes the board but not the icon or the words.
void button(ImDrawList& d, ImFont* font, const LookPaint& p, const Box& b, Painted& out) {
  board(d, b, board_of(*p.look, p.tint, ColourRole::primary));
  const Color ink = ink_of(*p.look, ColourRole::primary);
  const std::string_view glyph = icon_glyph(p.look->icon);
  const float least = least_text_size * b.s;
  const Box inner = b.inset(padding * b.s, padding * b.s * 0.5F);
  // A tall button stacks its icon over its words; a wide one puts them side by side.
  if (!glyph.empty() && !p.words.empty() && b.h() > b.w() * 0.5F) {
    // In a stacked button 100 high the icon takes up to 40 around height 38, so 18 to 58, and the
    // words up to 30 around 76, so 61 to 91: they do not meet unless the least size enlarges them.
    const Line icon = fit_line(font, glyph, {}, b.h() * 0.4F, inner.w(), b.h() * 0.4F, least);
    const Line words = fit_line(font, {}, p.words, p.text_size * b.s, inner.w(), b.h() * 0.3F, least);
    centred(d, font, icon, b, b.y0 + b.h() * 0.38F, ink, ink, false, out);
    centred(d, font, words, b, b.y0 + b.h() * 0.76F, ink, ink, false, out);
    return;
  }
  // Without words the text size has no say, and the icon fills 62 percent of the height if the
  // padding and width allow it.
  const float want = p.words.empty() ? b.h() * 0.62F : p.text_size * b.s;
  const Line line = fit_line(font, glyph, p.words, want, inner.w(), inner.h(), least);
  centred(d, font, line, b, (b.y0 + b.y1) / 2, ink, ink, false, out);
}

// Draws the body first, then either a lone icon or a title band. The tint reaches only the body;
// the band and its title keep their colours.
void panel(ImDrawList& d, ImFont* font, const LookPaint& p, const Box& b, bool popup, Painted& out) {
  // A popup's role colours its title band; its body stays the plain board its words are read on.
  board(d, b,
        popup ? times(content::theme_colour(ColourRole::plain), p.tint)
              : board_of(*p.look, p.tint, ColourRole::plain));
  const std::string_view glyph = icon_glyph(p.look->icon);
  const float least = least_text_size * b.s;
  if (p.words.empty()) {
    // A chip: the icon at its left end, the figures beside it are labels of their own.
    if (!glyph.empty()) {
      // The width limit is the chip's height, which keeps the icon in a square at the left end and
      // leaves the rest free.
      const Line icon = fit_line(font, glyph, {}, b.h() * 0.7F, b.h(), b.h(), least);
      draw_line(d, font, icon, b.x0 + padding * b.s, (b.y0 + b.y1) / 2,
                content::theme_colour(ColourRole::gold), content::theme_colour(ColourRole::gold), true, out);
    }
    return;
  }
  // A low board gets a thinner band: at scale 1, a panel 120 high has min(64, 30) = 30, and its
  // title may then be 24 high at most.
  const float band = std::min(title_size * 1.6F * b.s, b.h() * 0.25F);
  const Box top{b.x0, b.y0, b.x1, b.y0 + band, b.s};
  const Color band_colour =
      popup ? board_of(*p.look, {1, 1, 1, 1}, ColourRole::accent) : Color{0.0F, 0.0F, 0.0F, 0.25F};
  // Only the upper corners are rounded, to match the board; the band's lower edge runs straight
  // across the body.
  d.AddRectFilled(top.min(), top.max(), rgba(band_colour), rounding * b.s, ImDrawFlags_RoundCornersTop);
  const Color ink = popup ? ink_of(*p.look, ColourRole::accent) : Color{1, 1, 1, 1};
  const Line title =
      fit_line(font, glyph, p.words, title_size * b.s, b.w() - 2 * padding * b.s, band * 0.8F, least);
  // A panel's title gets a shadow because its band is a see-through dark layer; a popup's title
  // has an ink chosen for its band and goes without.
  centred(d, font, title, b, b.y0 + band / 2, ink, ink, !popup, out);
}

// Has no board of its own, so its text is shadowed to stand out from whatever lies behind. It
// starts at the left edge, is centred in height, and takes its words' colour from text_color; the
// tint is not used.
void label(ImDrawList& d, ImFont* font, const LookPaint& p, const Box& b, Painted& out) {
  const std::string_view glyph = icon_glyph(p.look->icon);
  const Line line =
      fit_line(font, glyph, p.words, p.text_size * b.s, b.w(), std::max(b.h(), 1.0F), least_text_size * b.s);
  const Color glyph_ink = p.look->role == ColourRole::plain ? content::theme_colour(ColourRole::gold)
                                                            : content::theme_colour(p.look->role);
  draw_line(d, font, line, b.x0, (b.y0 + b.y1) / 2, glyph_ink, p.text_color, true, out);
}

void icon(ImDrawList& d, ImFont* font, const LookPaint& p, const Box& b, Painted& out) {
  const std::string_view glyph = icon_glyph(p.look->icon);
  const Color colour = board_of(*p.look, p.tint, ColourRole::plain);
  // Below 60 canvas pixels of height the words are dropped and the icon takes the whole box;
  // Painted then reports no words.
  const bool captioned = !p.words.empty() && b.h() >= 60.0F * b.s;
  const float glyph_h = captioned ? b.h() * 0.6F : std::min(b.w(), b.h()) * 0.9F;
  // The least size is 1 here because the reading limit is for words; an icon may shrink with its
  // box.
  const Line g = fit_line(font, glyph, {}, glyph_h, b.w(), glyph_h, 1.0F);
  centred(d, font, g, b, captioned ? b.y0 + b.h() * 0.38F : (b.y0 + b.y1) / 2, colour, colour, true, out);
  if (captioned) {
    const Line words = fit_line(font, {}, p.words, p.text_size * b.s, b.w() - padding * b.s, b.h() * 0.25F,
                                least_text_size * b.s);
    centred(d, font, words, b, b.y0 + b.h() * 0.82F, {1, 1, 1, 1}, {1, 1, 1, 1}, true, out);
  }
}

// Paints a stand-alone picture: a gradient from sky to accent, a fixed icon and the title. The
// look's own icon and the text size are ignored, and both lines are sized from the box's height
// instead.
void image(ImDrawList& d, ImFont* font, const LookPaint& p, const Box& b, Painted& out) {
  const ImU32 top = rgba(times(content::theme_colour(ColourRole::sky), p.tint));
  const ImU32 bottom = rgba(times(content::theme_colour(ColourRole::accent), p.tint));
  d.AddRectFilledMultiColor(b.min(), b.max(), top, top, bottom, bottom);
  const std::string_view glyph = icon_glyph(Icon::deliveries);
  const Line g = fit_line(font, glyph, {}, b.h() * 0.18F, b.w(), b.h() * 0.18F, 1.0F);
  centred(d, font, g, b, b.y0 + b.h() * 0.2F, content::theme_colour(ColourRole::gold),
          content::theme_colour(ColourRole::gold), true, out);
  const Line title = fit_line(font, {}, p.words, b.h() * 0.14F, b.w() * 0.9F, b.h() * 0.14F, least_text_size);
  centred(d, font, title, b, b.y0 + b.h() * 0.38F, {1, 1, 1, 1}, {1, 1, 1, 1}, true, out);
}

void bar(ImDrawList& d, const LookPaint& p, const Box& b, Painted& out) {
  const float r = b.h() * 0.3F;
  d.AddRectFilled(b.min(), b.max(), rgba(track), r);
  const float x = b.x0 + b.w() * p.progress;
  // A fill of half a pixel or less is left out, so an empty bar shows only its track.
  if (x > b.x0 + 0.5F) {
    d.AddRectFilled(b.min(), ImVec2(x, b.y1), rgba(board_of(*p.look, p.tint, ColourRole::good)), r);
  }
  out.bar = true;
  // Worked back from the drawn edge: 300 pixels at progress 0.4 end 120 in, which gives 0.4 again.
  out.shown = b.w() > 0 ? (x - b.x0) / b.w() : 0.0F;
}

void gauge(ImDrawList& d, ImFont* font, const LookPaint& p, const Box& b, Painted& out) {
  d.AddRectFilled(b.min(), b.max(), rgba(content::theme_colour(ColourRole::dark)), rounding * b.s);
  // E and F sit beside the dial's ends, so the dial takes the height.
  const float r = std::min(b.w() * 0.32F, b.h() * 0.62F);
  const ImVec2 hub(b.centre().x, b.y0 + b.h() * 0.8F);
  const float thick = r * 0.22F;
  // With y growing downwards, angle pi points left, 1.5 pi up and 2 pi right, so the dial is the
  // upper half circle.
  d.PathArcTo(hub, r, pi, 2 * pi, 32);
  d.PathStroke(rgba(track), 0, thick);
  // The low end is red: a player reads an empty tank at a glance.
  d.PathArcTo(hub, r, pi, pi * 1.18F, 8);
  d.PathStroke(rgba(content::theme_colour(ColourRole::bad)), 0, thick);
  // Progress 0 points the needle at E, 0.5 straight up and 1 at F.
  const float a = pi + pi * p.progress;
  // The lower bound stops the arc from running backwards over the red part: progress 0.1 gives 1.1
  // pi, below 1.18 pi, so the arc has no length.
  d.PathArcTo(hub, r, pi * 1.18F, std::max(a, pi * 1.18F), 24);
  d.PathStroke(rgba(board_of(*p.look, p.tint, ColourRole::good)), 0, thick * 0.6F);
  d.AddLine(hub, ImVec2(hub.x + std::cos(a) * r * 0.9F, hub.y + std::sin(a) * r * 0.9F),
            rgba({1.0F, 0.3F, 0.2F, 1.0F}), std::max(2.0F, r * 0.08F));
  d.AddCircleFilled(hub, r * 0.12F, rgba({1, 1, 1, 1}), 16);
  const float size = std::max(r * 0.5F, least_text_size * b.s);
  const float mid = hub.y - size * 0.5F;
  // Takes the reports of E, F and the icon, which must not count as the widget's own words.
  Painted unused;
  const Line empty = fit_line(font, {}, "E", size, r, size, 1.0F);
  const Line full = fit_line(font, {}, "F", size, r, size, 1.0F);
  // The letter's own width is subtracted so that it ends just left of the dial; F needs no such
  // step because it starts on the right.
  draw_line(d, font, empty, hub.x - r - thick - empty.width() - size * 0.2F, mid, {1, 1, 1, 1}, {1, 1, 1, 1},
            true, unused);
  draw_line(d, font, full, hub.x + r + thick + size * 0.2F, mid, {1, 1, 1, 1}, {1, 1, 1, 1}, true, unused);
  if (const std::string_view glyph = icon_glyph(p.look->icon); !glyph.empty()) {
    const Line g = fit_line(font, glyph, {}, r * 0.6F, r, r * 0.6F, 1.0F);
    centred(d, font, g, b, hub.y - r * 0.5F, {1, 1, 1, 0.9F}, {1, 1, 1, 0.9F}, true, unused);
  }
  out.bar = true;
  out.shown = p.progress;
}

// The centre of the knob marks the value, running from the box's left edge at 0 to its right edge
// at 1.
void slider(ImDrawList& d, const LookPaint& p, const Box& b, Painted& out) {
  const float mid = (b.y0 + b.y1) / 2;
  const float h = b.h() * 0.25F;
  d.AddRectFilled(ImVec2(b.x0, mid - h / 2), ImVec2(b.x1, mid + h / 2), rgba(track), h / 2);
  const float x = b.x0 + b.w() * p.progress;
  d.AddRectFilled(ImVec2(b.x0, mid - h / 2), ImVec2(x, mid + h / 2),
                  rgba(board_of(*p.look, p.tint, ColourRole::primary)), h / 2);
  d.AddCircleFilled(ImVec2(x, mid), b.h() * 0.4F, rgba({1, 1, 1, 1}), 24);
  out.bar = true;
  out.shown = b.w() > 0 ? (x - b.x0) / b.w() : 0.0F;
}

// Has two shapes: a lit board for a choice, or a pill with a knob for a plain switch. Progress
// above 0.5 means on for both.
void toggle(ImDrawList& d, ImFont* font, const LookPaint& p, const Box& b, Painted& out) {
  const bool on = p.progress > 0.5F;
  const std::string_view glyph = icon_glyph(p.look->icon);
  const float least = least_text_size * b.s;
  // An icon, a narrow box, a role or a text of more than 3 bytes makes it a choice, so "Off" can
  // sit on a switch. The length counts bytes, not letters.
  if (!glyph.empty() || b.w() < b.h() * 1.2F || p.look->role != ColourRole::plain || p.words.size() > 3) {
    // A choice among others: lit while chosen.
    board(d, b, on ? content::theme_colour(ColourRole::good) : content::theme_colour(ColourRole::muted));
    if (on) {
      d.AddRect(b.min(), b.max(), rgba(content::theme_colour(ColourRole::gold)), rounding * b.s, 0,
                4.0F * b.s);
    }
    const Line line = fit_line(font, glyph, p.words, p.text_size * b.s, b.w() - 2 * padding * b.s,
                               b.h() - padding * b.s, least);
    centred(d, font, line, b, (b.y0 + b.y1) / 2, {1, 1, 1, 1}, {1, 1, 1, 1}, false, out);
    return;
  }
  // A switch: a pill with its knob at the end it is set to, and its word on the other side.
  const Box pill = b.inset(0.0F, b.h() * 0.2F);
  d.AddRectFilled(
      pill.min(), pill.max(),
      rgba(on ? content::theme_colour(ColourRole::good) : content::theme_colour(ColourRole::muted)),
      pill.h() / 2);
  const float knob = pill.h() * 0.42F;
  const float kx = on ? pill.x1 - pill.h() / 2 : pill.x0 + pill.h() / 2;
  d.AddCircleFilled(ImVec2(kx, pill.centre().y), knob, rgba({1, 1, 1, 1}), 24);
  // The words get the space the knob leaves. In a box 100 by 50 the pill is 30 high; when on, the
  // knob's centre is at 85 with radius 12.6, so they have 0 to 72.4.
  const Box side =
      on ? Box{pill.x0, pill.y0, kx - knob, pill.y1, b.s} : Box{kx + knob, pill.y0, pill.x1, pill.y1, b.s};
  const Line words = fit_line(font, {}, p.words, pill.h() * 0.55F, side.w() - padding * b.s, pill.h(), least);
  centred(d, font, words, side, pill.centre().y, {1, 1, 1, 1}, {1, 1, 1, 1}, false, out);
}

void screen(ImDrawList& d, ImFont* font, const LookPaint& p, const Box& b, Painted& out) {
  const ImU32 edge = rgba(times({0.05F, 0.08F, 0.16F, 0.8F}, p.tint));
  // The same colour as edge with alpha 0, so the gradient changes only in opacity.
  const ImU32 clear = rgba(times({0.05F, 0.08F, 0.16F, 0.0F}, p.tint));
  // The two bands cover the top and bottom 30 percent; the 40 percent between them is left as it
  // was.
  const float band = b.h() * 0.3F;
  d.AddRectFilledMultiColor(b.min(), ImVec2(b.x1, b.y0 + band), edge, edge, clear, clear);
  d.AddRectFilledMultiColor(ImVec2(b.x0, b.y1 - band), b.max(), clear, clear, edge, edge);
  const Line title = fit_line(font, icon_glyph(p.look->icon), p.words, 56.0F * b.s, b.w() * 0.5F, 70.0F * b.s,
                              least_text_size * b.s);
  centred(d, font, title, b, b.y0 + 60.0F * b.s, content::theme_colour(ColourRole::gold), {1, 1, 1, 1}, true,
          out);
}

void banner(ImDrawList& d, ImFont* font, const LookPaint& p, const Box& b, Painted& out) {
  const Color fill = board_of(*p.look, p.tint, ColourRole::warning);
  d.AddRectFilled(b.min(), b.max(), rgba(fill), b.h() / 2);
  d.AddRect(b.min(), b.max(), rgba({0.1F, 0.05F, 0.0F, 0.6F}), b.h() / 2, 0, 2.0F * b.s);
  const Color ink = ink_of(*p.look, ColourRole::warning);
  // One box height is taken off the width, half for each round end: a banner 400 by 50 leaves 350
  // for its line.
  const Line line = fit_line(font, icon_glyph(p.look->icon), p.words, p.text_size * b.s, b.w() - b.h(),
                             b.h() * 0.8F, least_text_size * b.s);
  centred(d, font, line, b, (b.y0 + b.y1) / 2, ink, ink, false, out);
}

void sign(ImDrawList& d, ImFont* font, const LookPaint& p, const Box& b, Painted& out) {
  const float r = std::min(b.w(), b.h()) / 2;
  const ImVec2 c = b.centre();
  d.AddCircleFilled(c, r, rgba({0.97F, 0.97F, 0.97F, 1.0F}), 40);
  // The stroke is centred on its radius, so the ring covers 0.76 to 0.96 of the sign's radius and
  // leaves a pale rim outside.
  d.AddCircle(c, r * 0.86F, rgba(content::theme_colour(ColourRole::bad)), 40, r * 0.2F);
  // The number big, its unit under it: the game writes them as one text.
  const std::string_view words = p.words;
  // "30 km/h" splits into "30" and "km/h". Without a space, find returns npos, the whole text
  // becomes the number and the unit stays empty.
  const std::size_t space = words.find(' ');
  const std::string_view number = words.substr(0, space);
  const std::string_view unit =
      space == std::string_view::npos ? std::string_view() : words.substr(space + 1);
  const Box inside{c.x - r * 0.62F, c.y - r * 0.62F, c.x + r * 0.62F, c.y + r * 0.62F, b.s};
  const Color ink{0.08F, 0.08F, 0.1F, 1.0F};
  const float least = least_text_size * b.s;
  const Line big = fit_line(font, {}, number, r * 0.75F, inside.w(), r * 0.75F, least);
  // The number moves up by 0.12 of the radius only when a unit needs room below it.
  centred(d, font, big, inside, c.y - (unit.empty() ? 0.0F : r * 0.12F), ink, ink, false, out);
  if (!unit.empty()) {
    // The unit is reported apart and then merged, since drawing it into out would overwrite the
    // number's rect. The top edge and text_size stay those of the number.
    Painted small_part;
    const Line small =
        fit_line(font, {}, unit.substr(unit.find_first_not_of(' ')), r * 0.3F, inside.w(), r * 0.3F, least);
    centred(d, font, small, inside, c.y + r * 0.45F, ink, ink, false, small_part);
    out.text_y1 = std::max(out.text_y1, small_part.text_y1);
    out.text_x0 = std::min(out.text_x0, small_part.text_x0);
    out.text_x1 = std::max(out.text_x1, small_part.text_x1);
  }
}
} // namespace

// With no look, or a box without width or height, nothing is drawn and the returned record says
// neither words nor bar.
Painted paint_look(ImDrawList& d, ImFont* font, const LookPaint& p, const SpriteBox& sprite) {
  Painted out;
  const Box b{sprite.x0, sprite.y0, sprite.x1, sprite.y1, sprite.scale};
  if (p.look == nullptr || b.w() <= 0 || b.h() <= 0) {
    return out;
  }
  // The copy carries the clamped progress, which the helpers use for lengths and angles without
  // checking it again.
  LookPaint clamped = p;
  clamped.progress = std::clamp(p.progress, 0.0F, 1.0F);
  switch (p.look->kind) {
  case LookKind::none:
  case LookKind::count:
    break;
  case LookKind::button:
    button(d, font, clamped, b, out);
    break;
  case LookKind::panel:
    panel(d, font, clamped, b, false, out);
    break;
  case LookKind::popup:
    panel(d, font, clamped, b, true, out);
    break;
  case LookKind::label:
    label(d, font, clamped, b, out);
    break;
  case LookKind::icon:
    icon(d, font, clamped, b, out);
    break;
  case LookKind::image:
    image(d, font, clamped, b, out);
    break;
  case LookKind::gauge:
    gauge(d, font, clamped, b, out);
    break;
  case LookKind::bar:
    bar(d, clamped, b, out);
    break;
  case LookKind::toggle:
    toggle(d, font, clamped, b, out);
    break;
  case LookKind::slider:
    slider(d, clamped, b, out);
    break;
  case LookKind::screen:
    screen(d, font, clamped, b, out);
    break;
  case LookKind::shade:
    d.AddRectFilled(b.min(), b.max(), rgba(times({0.0F, 0.0F, 0.0F, 0.6F}, p.tint)));
    break;
  case LookKind::banner:
    banner(d, font, clamped, b, out);
    break;
  case LookKind::sign:
    sign(d, font, clamped, b, out);
    break;
  }
  if (p.disabled) {
    // The veil goes over the finished widget and changes nothing in the record, so a disabled
    // widget still reports its words and fill.
    d.AddRectFilled(b.min(), b.max(), rgba({0.25F, 0.25F, 0.28F, 0.6F}), rounding * b.s);
  }
  return out;
}

} // namespace tav::client
