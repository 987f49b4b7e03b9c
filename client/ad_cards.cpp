/*
 * Turns the ad simulation's state into pictures and feeds releases back to it. Banners and native
 * views become small cards, each placed by its own anchor, while the one full-screen ad becomes a
 * card laid out on the shared canvas. Both the input and the paint path build that card afresh
 * from the showing ad, the unscaled clock and the reward, so what can be pressed matches what is
 * drawn. No state is kept here: showing, closing and clicking all live in the simulation.
 */
#include "client/ad_cards.hpp"

#include "game/menu/ui_manager.hpp"
#include "platform/process.hpp"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tav::client {

namespace {
// Every rectangle below is in these canvas units; scaling to the window happens only when drawing.
constexpr float canvas_w = 1280.0F;
constexpr float canvas_h = 720.0F;

ImU32 rgba(float r, float g, float b, float a) { return ImGui::ColorConvertFloat4ToU32(ImVec4(r, g, b, a)); }

// Must name the same edge or corner that admob_rect uses for a position, since the rectangle is
// later placed through this anchor.
Anchor admob_anchor(AdPosition position) {
  switch (position) {
  case AdPosition::Top:
    return Anchor::top;
  case AdPosition::Bottom:
    return Anchor::bottom;
  case AdPosition::TopLeft:
    return Anchor::top_left;
  case AdPosition::TopRight:
    return Anchor::top_right;
  case AdPosition::BottomLeft:
    return Anchor::bottom_left;
  case AdPosition::BottomRight:
    return Anchor::bottom_right;
  case AdPosition::Center:
  case AdPosition::count:
    break;
  }
  return Anchor::centre;
}

// A 320 by 50 ad at BottomRight gets x = 1280 - 320 = 960 and y = 720 - 50 = 670; at Bottom its x
// is (1280 - 320) / 2 = 480.
UiRect admob_rect(AdSize size, AdPosition position) {
  const auto w = static_cast<float>(size.width);
  const auto h = static_cast<float>(size.height);
  const float centre = (canvas_w - w) / 2.0F;
  switch (position) {
  case AdPosition::TopLeft:
    return {0.0F, 0.0F, w, h};
  case AdPosition::TopRight:
    return {canvas_w - w, 0.0F, w, h};
  case AdPosition::Bottom:
    return {centre, canvas_h - h, w, h};
  case AdPosition::BottomLeft:
    return {0.0F, canvas_h - h, w, h};
  case AdPosition::BottomRight:
    return {canvas_w - w, canvas_h - h, w, h};
  case AdPosition::Center:
    return {centre, (canvas_h - h) / 2.0F, w, h};
  case AdPosition::Top:
  case AdPosition::count:
    break;
  }
  return {centre, 0.0F, w, h};
}

// Indexed by the numeric value of a view's banner type, so the order and number of entries must
// follow that enum.
constexpr std::array<const char*, 3> startapp_types{"automatic", "standard", "3D"};

std::string_view network_title(AdNetwork network) {
  return EnumNames<AdNetwork>::titles.at(static_cast<std::size_t>(network));
}

bool inside(const UiRect& r, Vec2 p) {
  return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
}

ImVec2 at(const CanvasFit& fit, float x, float y) {
  const Vec2 w = fit.to_screen(Vec2{x, y});
  return {w.x, w.y};
}

void box(ImDrawList& d, const CanvasFit& fit, const UiRect& r, ImU32 fill, float rounding) {
  d.AddRectFilled(at(fit, r.x, r.y), at(fit, r.x + r.w, r.y + r.h), fill, rounding * fit.scale);
}

// With `centred`, x is the middle of the line; y is its top either way. Empty strings draw
// nothing, so callers can pass an optional line such as the reward without checking it.
void text(ImDrawList& d, ImFont* font, const CanvasFit& fit, float size, float x, float y, ImU32 colour,
          const std::string& s, bool centred = false) {
  if (s.empty() || font == nullptr) {
    return;
  }
  const float px = size * fit.scale;
  float left = x;
  if (centred) {
    left = x - font->CalcTextSizeA(px, FLT_MAX, 0.0F, s.c_str()).x / fit.scale / 2.0F;
  }
  d.AddText(font, px, at(fit, left, y), colour, s.c_str());
}
} // namespace

std::vector<BannerCard> banner_cards(const AdSimulation& sim) {
  std::vector<BannerCard> cards;
  for (const AdView& view : sim.ads(AdNetwork::admob)) {
    if (!view.visible || view.state != AdState::loaded) {
      continue;
    }
    const bool banner = view.kind == AdKind::banner;
    cards.push_back({admob_rect(view.size, view.position), admob_anchor(view.position),
                     banner ? "Tavlomir Taxi: ride the town" : "Tavlomir Taxi: the new fleet is here"});
  }
  for (const AdView& view : sim.ads(AdNetwork::startapp)) {
    // Unlike the loop above, this one takes banners only; a visible, loaded view of another kind
    // gets no card.
    if (view.kind != AdKind::banner || !view.visible || view.state != AdState::loaded) {
      continue;
    }
    const auto w = static_cast<float>(view.size.width);
    const auto h = static_cast<float>(view.size.height);
    cards.push_back(
        {{(canvas_w - w) / 2.0F, view.at_top ? 0.0F : canvas_h - h, w, h},
         view.at_top ? Anchor::top : Anchor::bottom,
         std::string("House banner (") + startapp_types[static_cast<std::size_t>(view.banner_type)] + ")"});
  }
  return cards;
}

// Gives 0 when nothing shows, when the ad belongs to another network, or when the world holds no
// menu.
std::int32_t pays_for_watching(const Process& process) {
  const auto showing = process.ads().networks().simulation().showing();
  if (!showing || showing->network != AdNetwork::video_service) {
    return 0;
  }
  const auto* menu = process.world().find_first<game::ui_manager>();
  return menu != nullptr ? menu->video_paying : 0;
}

// Depends on its arguments alone. The card is centred on the canvas: (1280 - 1000) / 2 = 140 and
// (720 - 560) / 2 = 80.
FullScreenCard full_screen_card(const ShowingAd& ad, double now, std::int32_t pays) {
  FullScreenCard card;
  card.card = {140.0F, 80.0F, 1000.0F, 560.0F};
  card.art = {340.0F, 200.0F, 600.0F, 240.0F};
  card.close = {1070.0F, 96.0F, 54.0F, 54.0F};
  // Held at zero in case `now` lies before the moment the ad was shown.
  const double shown_for = std::max(0.0, now - ad.shown_at);
  card.closable = shown_for >= ad.closable_after;
  const bool video = ad.kind == AdKind::video || ad.kind == AdKind::rewarded;
  card.title = std::string(network_title(ad.network)) + (video ? ": video" : ": interstitial");
  if (video) {
    // A video of no length plays until a script ends it.
    if (ad.length > 0.0) {
      card.progress = static_cast<float>(std::clamp(shown_for / ad.length, 0.0, 1.0));
      // Rounded up, so the count reaches 0 only when the video is over: 12.4 s into a 30 s video
      // leaves 17.6 s and reads "18 s".
      const auto left = static_cast<int>(std::ceil(std::max(0.0, ad.length - shown_for)));
      card.countdown = std::to_string(left) + " s";
    } else {
      card.countdown = "playing";
    }
    if (!card.closable) {
      // Not closable means time is still left, so the wait reads at least 1. It is added to either
      // form of countdown, with or without a length.
      const auto wait = static_cast<int>(std::ceil(ad.closable_after - shown_for));
      card.countdown += "   (close in " + std::to_string(wait) + " s)";
    }
    card.line = "A short film of the Tavlomir taxi fleet";
    if (pays > 0) {
      card.reward = "Watch it to the end for a reward of $ " + std::to_string(pays);
    }
  } else {
    card.line = "Tavlomir Taxi: three wheels, the whole town";
  }
  return card;
}

bool AdCards::modal(const Process& process) {
  return process.ads().networks().simulation().showing().has_value();
}

void AdCards::handle(const SDL_Event& event, Process& process, const CanvasFit& fit) {
  AdSimulation& sim = process.ads().networks().simulation();
  const auto showing = sim.showing();
  if (!showing) {
    return;
  }
  Vec2 where{-1.0F, -1.0F};
  if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT) {
    where = fit.to_canvas(Vec2{static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
  } else if (event.type == SDL_FINGERUP) {
    // SDL gives finger positions as fractions of the window, so they need its size first: 0.5
    // across a window 1600 wide is 800.
    int w = 0;
    int h = 0;
    if (SDL_Window* window = SDL_GetWindowFromID(event.tfinger.windowID)) {
      SDL_GetWindowSize(window, &w, &h);
    }
    where =
        fit.to_canvas(Vec2{event.tfinger.x * static_cast<float>(w), event.tfinger.y * static_cast<float>(h)});
  } else {
    return;
  }
  // Built at the moment of the release, so whether the ad may close is judged by the clock now,
  // not by the last painted frame.
  const FullScreenCard card =
      full_screen_card(*showing, process.clock().unscaled_time(), pays_for_watching(process));
  // The close rectangle is filled in from the start, so the flag has to be tested too. Until then
  // a release there does nothing, as the button lies outside the art.
  if (card.closable && inside(card.close, where)) {
    sim.end_showing(AdEnding::closed);
  } else if (inside(card.art, where)) {
    sim.click_showing();
  }
}

// Order matters: banners go first so that the darkening and the full-screen card cover them.
void AdCards::paint(const Process& process, const CanvasFit& fit, ImDrawList& d, ImFont* font) const {
  const AdSimulation& sim = process.ads().networks().simulation();
  for (const BannerCard& banner : banner_cards(sim)) {
    // Where the widgets held to the same part of the screen are placed, so
    // they can clear it; not pushed down by its own strip.
    const Placement on = placement(banner.anchor, process.input().screen);
    box(d, on, banner.rect, rgba(0.98F, 0.8F, 0.2F, 1.0F), 4.0F);
    const UiRect& r = banner.rect;
    d.AddRect(at(on, r.x, r.y), at(on, r.x + r.w, r.y + r.h), rgba(0.2F, 0.15F, 0.05F, 1.0F), 4.0F * on.scale,
              0, 2.0F * on.scale);
    text(d, font, on, 18.0F, r.x + r.w / 2.0F, r.y + r.h / 2.0F - 11.0F, rgba(0.15F, 0.1F, 0.05F, 1.0F),
         banner.caption, true);
    text(d, font, on, 12.0F, r.x + 4.0F, r.y + 2.0F, rgba(0.3F, 0.25F, 0.1F, 1.0F), "Ad");
  }
  const auto showing = sim.showing();
  if (!showing) {
    return;
  }
  const FullScreenCard card =
      full_screen_card(*showing, process.clock().unscaled_time(), pays_for_watching(process));
  // The whole window darkens: the game beneath takes no input now.
  d.AddRectFilled(ImVec2(0, 0), ImGui::GetIO().DisplaySize, rgba(0.0F, 0.0F, 0.0F, 0.75F));
  box(d, fit, card.card, rgba(0.1F, 0.16F, 0.3F, 1.0F), 18.0F);
  const UiRect& c = card.card;
  text(d, font, fit, 22.0F, c.x + 28.0F, c.y + 24.0F, rgba(0.8F, 0.85F, 1.0F, 1.0F), card.title);
  text(d, font, fit, 20.0F, c.x + 28.0F, c.y + 56.0F, rgba(0.8F, 0.85F, 1.0F, 0.7F), "Advertisement");
  // The house ad itself: a taxi on a yellow field.
  const UiRect& art = card.art;
  box(d, fit, art, rgba(0.98F, 0.8F, 0.2F, 1.0F), 12.0F);
  text(d, font, fit, 56.0F, art.x + art.w / 2.0F, art.y + 60.0F, rgba(0.15F, 0.1F, 0.05F, 1.0F),
       "TAVLOMIR TAXI", true);
  text(d, font, fit, 26.0F, art.x + art.w / 2.0F, art.y + 150.0F, rgba(0.15F, 0.1F, 0.05F, 1.0F), card.line,
       true);
  text(d, font, fit, 26.0F, c.x + c.w / 2.0F, c.y + 380.0F, rgba(0.5F, 1.0F, 0.6F, 1.0F), card.reward, true);
  if (!card.countdown.empty()) {
    // A video of no length has a countdown text but no bar; an interstitial leaves the countdown
    // empty and gets neither.
    if (showing->length > 0.0) {
      const UiRect bar{c.x + 100.0F, c.y + 430.0F, 800.0F, 16.0F};
      box(d, fit, bar, rgba(0.3F, 0.35F, 0.5F, 1.0F), 8.0F);
      // At progress 0.25 the fill is 200 of the bar's 800 units.
      box(d, fit, {bar.x, bar.y, bar.w * card.progress, bar.h}, rgba(0.3F, 0.8F, 0.4F, 1.0F), 8.0F);
    }
    text(d, font, fit, 28.0F, c.x + c.w / 2.0F, c.y + 466.0F, rgba(1.0F, 1.0F, 1.0F, 1.0F), card.countdown,
         true);
  }
  if (card.closable) {
    // A rounding of 27 is half the button's 54 units, which makes it a circle.
    box(d, fit, card.close, rgba(0.85F, 0.25F, 0.2F, 1.0F), 27.0F);
    text(d, font, fit, 30.0F, card.close.x + card.close.w / 2.0F, card.close.y + 10.0F,
         rgba(1.0F, 1.0F, 1.0F, 1.0F), "X", true);
  }
}

} // namespace tav::client
