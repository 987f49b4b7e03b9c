#pragma once
// The menu scene is built per area. Each builder fills the configuration of
// the menu's components with what it builds, straight into their fields.

#include "content/widgets.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"

#include <string>

namespace tav {
class Process;
}

namespace tav::game {
class ui_manager;
class auto_manager;
class locking;
class RatingBar;
} // namespace tav::game

namespace tav::content {

/// An overlay sub-panel in the middle of the canvas under its title, hidden until opened.
inline Object& make_sub_panel(World& world, Object& overlay, std::string name, std::string title,
                              Icon icon = Icon::none) {
  Object& sub = make_board(world, &overlay, std::move(name), {240.0F, 100.0F, 800.0F, 520.0F}, "sub_panel",
                           look(LookKind::popup, std::move(title), icon))
                    .object();
  sub.set_active(false);
  return sub;
}

/// Title, showroom and mode screens, the overlay and its sub-panels but the level choices.
void build_screens(World& world, game::ui_manager& menu);
/// The free-ride setup, the career and challenge choices and their locks, at
/// positions 5, 6 and 7 of the overlay.
void build_level_choices(World& world, Object& overlay, game::ui_manager& menu, game::locking& locks);
/// The overlay's positions 8 (a placeholder) and 9, the help page.
void build_help(World& world, Object& overlay, game::ui_manager& menu);
/// The showroom screen's panel and its turntable, models and orbit camera.
void build_showroom(World& world, Object& showroom_screen, game::ui_manager& menu, game::auto_manager& shop);
/// The loading overlay `gms`, its bar and caption.
void build_loading_overlay(World& world, game::ui_manager& menu);
/// The rating panel and the mail panel, and the title screen's button that opens it.
void build_rating(World& world, Object& title_screen, game::RatingBar& rating);

} // namespace tav::content
