// The loading overlay `gms`: shown over the menu while the chosen level
// loads, with a bar and the "Loading" caption.

#include "content/menu/menu_parts.hpp"
#include "game/common/refs.hpp"
#include "game/menu/animatme.hpp"
#include "game/menu/loading.hpp"
#include "game/menu/ui_manager.hpp"

namespace tav::content {

Appearance loading_picture() { return sprite("loading_screen")->look; }

/// A bar, its percent label and the caption, under `parent`.
void build_loading_bar(World& world, Object& parent) {
  auto& bar = parent.add<game::loading>();
  bar.filled_bar =
      game::ref_of(make_panel(world, &parent, "filled_bar", {240.0F, 560.0F, 800.0F, 36.0F}, "loading_bar"));
  bar.loading_text =
      game::ref_of(make_label(world, &parent, "loading_text", {920.0F, 500.0F, 120.0F, 48.0F}));
  Text& caption = make_label(world, &parent, "caption", {240.0F, 500.0F, 400.0F, 48.0F}, "Loading", 36.0F);
  set_look(caption.object(), look(LookKind::label, {}, Icon::deliveries));
  caption.object().add<game::animatme>();
}

void build_loading_overlay(World& world, game::ui_manager& menu) {
  // Over everything while the level loads: no press reaches the menu beneath it.
  Object& overlay = make_board(world, nullptr, "gms", {0.0F, 0.0F, canvas_width, canvas_height},
                               "loading_screen", loading_picture(), Layer::loading, true)
                        .object();
  anchor_to(overlay, Anchor::fill);
  overlay.set_active(false);
  build_loading_bar(world, overlay);
  menu.gms = game::ref_of(overlay);
}

} // namespace tav::content
