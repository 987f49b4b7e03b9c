/*
 * Sets up the menu scene and moves between its screens and the overlay's sub-panels. Creation
 * hides everything, shows the title and then, if the store asks for it, replaces the title with
 * the mode screen and the last mode's sub-panel. The first frame fills the labels from the store.
 * The mode handlers write the chosen mode to the store, where the return from a level reads it
 * back, while the help reminder lives in the shared record.
 */
#include "game/menu/ui_manager.hpp"

#include "game/common/number_text.hpp"
#include "game/common/refs.hpp"
#include "game/common/time_scales.hpp"
#include "game/level/driver_ranks.hpp"
#include "game/menu/level_targets.hpp"
#include "game/menu/ui_manager_record.hpp"
#include "game/state/settings_keys.hpp"
#include "platform/process.hpp"

namespace tav::game {

void ui_manager::on_create() {
  Process& p = process();
  // A level left at a result's slow time (a challenge that timed out) must
  // not slow the menu: every way out of a level sets play time first.
  p.clock().set_time_scale(time_scale::play);
  p.globals().get<ui_manager_record>().Static = ref_of(*this);
  first_time_only();
  // Everything is hidden before the title is shown, and the return to the level choice comes last
  // because it hides that title again.
  all_false();
  set_shown(main_ui, true);
  set_sound_music_controls();
  return_to_level_choice();
}

void ui_manager::return_to_level_choice() {
  Store& store = process().store();
  if (read(store, keys::mmmm) != "true") {
    return;
  }
  // The request is used up here; left at "true", it would skip the title at every later creation
  // of the menu.
  write(store, keys::mmmm, "false");
  set_shown(main_ui, false);
  set_shown(mode_ui, true);
  // Read anew each time; each handler stores the same mode again, so one runs.
  if (read(store, keys::main_mode) == GameMode::free) {
    free_m();
  }
  if (read(store, keys::main_mode) == GameMode::challenge) {
    challenge_m();
  }
  if (read(store, keys::main_mode) == GameMode::career) {
    career_m();
  }
}

void ui_manager::on_first_frame() {
  Process& p = process();
  p.clock().set_time_scale(time_scale::play);
  show_cash();
  set_text(licence, set_lic(read(p.store(), keys::player_license)));
  // With 23 stars stored the label reads 23 / 100: the second number is the last career target,
  // whichever level comes next.
  set_text(stars,
           plain_number(read(p.store(), keys::player_stars)) + " / " + plain_number(career_final_stars));
  p.clock().set_time_scale(time_scale::play);
  if (Animator* animator = helped.get()) {
    animator->set_bool("help", p.globals().get<ui_manager_record>().is_help);
  }
}

void ui_manager::show_cash() { set_text(cash, money_text(read(process().store(), keys::player_cash))); }

std::string ui_manager::set_lic(std::int32_t rank) const { return std::string(driver_rank_name(rank)); }

void ui_manager::first_time_only() {
  Store& store = process().store();
  // Taken before the reset, so it tells whether the store was fresh on entry.
  const bool first_run = store.get_string(keys::onces.name()).empty();
  // The qualifier is needed: inside the class the plain name finds this member, which takes no
  // store.
  game::first_time_only(store);
  if (first_run) {
    // The buttons were built from what was stored before the reset, and the
    // controls below store what the buttons show: they show the reset's "on".
    show_stored_sound_music();
  }
}

void ui_manager::click_btn() {
  if (AudioSource* click = btn_click.get()) {
    click->stop();
    click->play();
  }
}

void ui_manager::all_false() {
  // The overlay is hidden along with the three screens, but its sub-panels keep their own active
  // state.
  for (const Ref<Object>* screen : {&main_ui, &auto_ui, &mode_ui, &panel}) {
    set_shown(*screen, false);
  }
}

// [SECTION] screens

void ui_manager::play_main() {
  click_btn();
  // Each of these four moves switches only the two screens it goes between and relies on the third
  // being hidden already.
  set_shown(main_ui, false);
  set_shown(auto_ui, true);
}

void ui_manager::back_auto() {
  click_btn();
  set_shown(main_ui, true);
  set_shown(auto_ui, false);
}

void ui_manager::play_auto() {
  click_btn();
  set_shown(auto_ui, false);
  set_shown(mode_ui, true);
}

void ui_manager::back_mode() {
  click_btn();
  set_shown(auto_ui, true);
  set_shown(mode_ui, false);
}

// [SECTION] sub-panels

void ui_manager::show_sub_panel(std::size_t position, bool shown) {
  Object* overlay = panel.get();
  if (overlay == nullptr) {
    return;
  }
  // Positions count from 0: an overlay with eight children has the career panel at 7, while help
  // at 9 is only logged.
  if (position >= overlay->child_count()) {
    process().log().line("ui_manager: the overlay has no sub-panel at position " +
                         plain_number(static_cast<std::int32_t>(position)));
    return;
  }
  overlay->child(position).set_active(shown);
}

void ui_manager::open_sub_panel(std::size_t position) {
  // Sub-panels already active stay so; each is switched off only by closing its own position.
  set_shown(panel, true);
  show_sub_panel(position, true);
}

// Hides the whole overlay whatever else was open in it.
void ui_manager::close_sub_panel(std::size_t position) {
  show_sub_panel(position, false);
  set_shown(panel, false);
}

void ui_manager::free_m() {
  click_btn();
  write(process().store(), keys::main_mode, GameMode::free);
  open_sub_panel(sub_panel::free_ride);
}

void ui_manager::challenge_m() {
  click_btn();
  write(process().store(), keys::main_mode, GameMode::challenge);
  open_sub_panel(sub_panel::challenge);
}

void ui_manager::career_m() {
  click_btn();
  write(process().store(), keys::main_mode, GameMode::career);
  open_sub_panel(sub_panel::career);
}

void ui_manager::free_m_close() {
  click_btn();
  close_sub_panel(sub_panel::free_ride);
}

void ui_manager::cha_close() {
  click_btn();
  close_sub_panel(sub_panel::challenge);
}

void ui_manager::carrer_close() {
  click_btn();
  close_sub_panel(sub_panel::career);
}

void ui_manager::settings() {
  click_btn();
  open_sub_panel(sub_panel::settings);
  show_tilt_note();
}

void ui_manager::setting_close() {
  click_btn();
  close_sub_panel(sub_panel::settings);
}

void ui_manager::help() {
  click_btn();
  open_sub_panel(sub_panel::help);
  // The record is cleared as well as the animator, because the first frame of the next menu sets
  // the animator from the record and would start the reminder again.
  process().globals().get<ui_manager_record>().is_help = false;
  if (Animator* animator = helped.get()) {
    animator->set_bool("help", false);
  }
}

void ui_manager::help_close() {
  click_btn();
  close_sub_panel(sub_panel::help);
}

} // namespace tav::game
