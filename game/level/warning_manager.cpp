/*
 * Mirrors the flags of warning_manager_record onto the warning banners each frame and runs two
 * popups that hold the player's vehicle. Unbroken speeding uses up a time allowance, after which
 * the fine popup opens; show_fine closes it and passes the fine to the game manager. The fuel
 * popup opens with show_fuel and closes with either get_fuel or cancel_fuel. Each popup holds and
 * releases under its own HoldSource, so an opening needs its matching close.
 */
#include "game/level/warning_manager.hpp"

#include "game/common/refs.hpp"
#include "game/common/vehicle_hold.hpp"
#include "game/level/game_manager.hpp"
#include "game/level/game_manager_record.hpp"
#include "game/level/warning_manager_record.hpp"
#include "game/vehicle/dashboard_inputs.hpp"
#include "platform/process.hpp"

#include <string>

namespace tav::game {

namespace {
// Seconds of unbroken speeding before the fine: after 19 s over the limit, one frame under it
// starts the count from 20 again.
constexpr float speeding_allowance = 20.0F;
}

void warning_manager::on_create() {
  const Object* parent = warn.get();
  if (parent == nullptr) {
    return; // reported with the rest of the missing configuration
  }
  for (const auto& banner : warning_manager_record::banners) {
    // Checked once here because show_warning skips a missing banner silently.
    if (parent->find_child(banner.name) == nullptr) {
      process().log().line("warning_manager: the scene has no banner \"" + std::string(banner.name) +
                           "\" under \"" + parent->name() + "\"; its warning never shows");
    }
  }
}

void warning_manager::on_first_frame() {
  set_shown(fine_pop, false);
  auto& flags = process().globals().get<warning_manager_record>();
  flags.time_start = false;
  flags.time_left = speeding_allowance;
  set_shown(fl_btn, false);
}

void warning_manager::show_warning(std::string_view banner, bool shown) {
  if (const Object* parent = warn.get()) {
    if (Object* found = parent->find_child(banner)) {
      found->set_active(shown);
    }
  }
}

void warning_manager::on_after_frame() {
  Process& p = process();
  auto& flags = p.globals().get<warning_manager_record>();
  for (const auto& banner : warning_manager_record::banners) {
    // Written every frame, so a banner goes off as well as on with its flag.
    show_warning(banner.name, flags.*banner.flag);
  }
  if (flags.is_over_speeding) {
    flags.time_start = true;
  } else {
    flags.time_start = false;
    flags.time_left = speeding_allowance;
  }
  // The countdown stands still while the fine waits to be paid.
  if (flags.time_start && !is_showing(fine_pop)) {
    flags.time_left -= static_cast<float>(p.clock().delta_time());
    // Without a popup to pay at, a held taxi could never go again.
    if (flags.time_left <= 0.0F && fine_pop.get() != nullptr) {
      set_shown(fine_pop, true);
      hold_vehicle(p, held_player(world()), HoldSource::fine_pop, true);
    }
  }
}

void warning_manager::show_fine() {
  hold_vehicle(process(), held_player(world()), HoldSource::fine_pop, false);
  set_shown(fine_pop, false);
  // Without this the spent allowance would reopen the popup on the next frame if the taxi is still
  // speeding.
  process().globals().get<warning_manager_record>().time_left = speeding_allowance;
  if (game_manager* manager = process().globals().get<game_manager_record>().Static.get()) {
    manager->set_fine();
  }
}

void warning_manager::show_fuel() {
  hold_vehicle(process(), held_player(world()), HoldSource::fuel_pop, true);
  set_shown(fl_btn, false);
  set_shown(fuel_pop, true);
}

void warning_manager::get_fuel() {
  Process& p = process();
  // The hold and the popup go first, so they end even when there is no dashboard or game manager
  // to tell.
  hold_vehicle(p, held_player(world()), HoldSource::fuel_pop, false);
  set_shown(fuel_pop, false);
  if (DashboardInputs* dashboard = p.globals().get<DashboardInputs_record>().Static.get()) {
    dashboard->set_f();
  }
  if (game_manager* manager = p.globals().get<game_manager_record>().Static.get()) {
    manager->set_fuel();
  }
}

void warning_manager::cancel_fuel() {
  hold_vehicle(process(), held_player(world()), HoldSource::fuel_pop, false);
  // Brings back the button that show_fuel hid, so the offer can be taken up later; get_fuel leaves
  // it hidden.
  set_shown(fl_btn, true);
  set_shown(fuel_pop, false);
}

} // namespace tav::game
