#pragma once
// What the simulated ad networks show, drawn over the game: banners and
// native views where their networks put them, and the one full-screen ad
// (an interstitial, or a video with its countdown and, when it pays, what it
// pays) as a card over everything. While a full-screen ad shows it takes
// every press; only releases reach the game, so nothing stays held, and
// closing the ad leaves the game exactly as it was.

#include "client/canvas.hpp"
#include "platform/ads.hpp"
#include "platform/ui.hpp"

#include <cstdint>
#include <string>
#include <vector>

struct ImDrawList;
struct ImFont;
union SDL_Event;

namespace tav {
class Process;
}

namespace tav::client {

/// A banner or native view on screen, in canvas units of the part of the
/// screen it holds to (a phone's banner sits in the screen's own corner).
struct BannerCard {
  UiRect rect;
  Anchor anchor = Anchor::top_left;
  std::string caption;
};

/// Every banner and native view the networks show now.
[[nodiscard]] std::vector<BannerCard> banner_cards(const AdSimulation& sim);

/// The full-screen ad, laid out on the canvas.
struct FullScreenCard {
  UiRect card;
  UiRect art;   ///< the house ad itself; a click on it is a click on the ad
  UiRect close; ///< the close button; only there once `closable`
  bool closable = false;
  std::string title;
  std::string line;      ///< the house ad's own line
  std::string reward;    ///< what watching the video to the end earns; empty where the game pays nothing
  std::string countdown; ///< a video's seconds left, or when it may be closed
  float progress = 0.0F; ///< a video's part played, 0..1
};

/// The card for `ad` at `now` (unscaled seconds); `pays` is the cash the
/// game pays for watching it to the end, and only then does the card offer a reward.
[[nodiscard]] FullScreenCard full_screen_card(const ShowingAd& ad, double now, std::int32_t pays = 0);
/// The cash the game pays for watching the full-screen ad now showing to the
/// end: only the menu's own video pays.
[[nodiscard]] std::int32_t pays_for_watching(const Process& process);

class AdCards {
public:
  /// Whether a full-screen ad shows and takes every press.
  [[nodiscard]] static bool modal(const Process& process);
  /// A press while the ad is modal: a release on its close button closes it.
  void handle(const SDL_Event& event, Process& process, const CanvasFit& fit);
  void paint(const Process& process, const CanvasFit& fit, ImDrawList& draw, ImFont* font) const;
};

} // namespace tav::client
