/*
 * Runs a pause panel made of pages and the notice for an empty tank. Creation hides everything,
 * and the first frame then decides on the notice from the gas in the shared stats. Pausing shows
 * the panel and one page; the ways back to play or to the menu hide both and restore the clock.
 */
#include "game/level/panel_manager.hpp"

#include "game/common/refs.hpp"
#include "game/common/scene_numbers.hpp"
#include "game/common/time_scales.hpp"
#include "game/state/game_stats.hpp"
#include "platform/process.hpp"

namespace tav::game {

namespace {
// A drop in the tank, since the pedals are dead at 0.
constexpr float reserve_after_notice = 0.005F;
// Counted from 0, so the panel needs at least two children for a page to show.
constexpr std::size_t pause_page = 1;
} // namespace

void panel_manager::on_create() {
  set_shown(panel, false);
  set_shown(low_fuel, false);
  set_shown(low_fuel_panel, false);
}

void panel_manager::on_first_frame() {
  auto& stats = process().globals().get<game_stats_record>();
  // Remembered before the refill below, which would otherwise hide the notice too.
  const bool empty = stats.current_gas <= 0.0F;
  if (empty) {
    stats.current_gas = reserve_after_notice;
  }
  set_shown(low_fuel, empty);
}

void panel_manager::hide_pages() {
  if (const Object* pages = panel.get()) {
    for (Object* page : pages->children()) {
      page->set_active(false);
    }
  }
}

void panel_manager::game_paused() {
  process().clock().set_time_scale(time_scale::second_pause);
  set_shown(panel, true);
  if (const Object* pages = panel.get(); pages != nullptr && pause_page < pages->child_count()) {
    pages->child(pause_page).set_active(true);
  }
}

void panel_manager::game_resume() {
  process().clock().set_time_scale(time_scale::play);
  // Clears the pages as well as the panel, so the next pause does not bring back an old page.
  hide_pages();
  set_shown(panel, false);
}

void panel_manager::game_restart() {
  process().clock().set_time_scale(time_scale::play);
  set_shown(panel, false);
  (void)process().scenes().load(scene::level);
}

void panel_manager::game_menu() {
  process().clock().set_time_scale(time_scale::play);
  hide_pages();
  set_shown(panel, false);
  (void)process().scenes().load(scene::menu);
}

} // namespace tav::game
