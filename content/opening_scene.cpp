#include "content/scenes.hpp"
#include "content/widgets.hpp"
#include "game/ads/AdsManager.hpp"
#include "game/ads/adInitialize.hpp"
#include "game/opening/onnextleveldone.hpp"
#include "platform/process.hpp"

namespace tav::content {

// content/menu/loading_overlay.cpp
void build_loading_bar(World& world, Object& parent);
Appearance loading_picture();

// The first loading screen of a run, the timed hand-off to the menu, the ad
// manager the whole run keeps and the ad networks' start-up. The start-up
// carries no identifier or key: a real build supplies them in the ads file
// of the data directory, and the simulated networks need none.
void build_opening(Process& process) {
  World& world = process.world();
  Object& screen = make_board(world, nullptr, "loading_screen", {0.0F, 0.0F, canvas_width, canvas_height},
                              "loading_screen", loading_picture(), Layer::loading, true)
                       .object();
  anchor_to(screen, Anchor::fill);
  build_loading_bar(world, screen);
  world.create("onnextleveldone").add<game::onnextleveldone>();
  world.create("AdsManager").add<game::AdsManager>();
  world.create("adInitialize").add<game::adInitialize>();
}

} // namespace tav::content
