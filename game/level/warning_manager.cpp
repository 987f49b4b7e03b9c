/*
 * Shows the warning banners from their shared flags and runs the two popups that hold the vehicle.
 * The after-frame step counts the speeding time down and opens the fine popup at zero; show_fine
 * ends that hold, while the hold of show_fuel ends in get_fuel or cancel_fuel. Each popup holds
 * and releases under its own HoldSource, so the two calls of a pair must name the same one.
 */
#include "game/level/warning_manager.hpp"

#include "game/common/refs.hpp"
#include "game/common/vehicle_hold.hpp"
#include "game/level/game_manager.hpp"
#include "game/level/game_manager_record.hpp"
#include "game/level/warning_manager_record.hpp"
#include "game/vehicle/dashboard_inputs.hpp"
#include "platform/process.hpp"

namespace tav::game {

namespace {
constexpr float speeding_allowance = 20.0F;
}

void warning_manager::on_first_frame() {
  set_shown(fine_pop, false);
  auto& flags = process().globals().get<warning_manager_record>();
  flags.time_start = false;
  flags.time_left = speeding_allowance;
  set_shown(fl_btn, false);
}

void warning_manager::show_warning(std::size_t index, bool shown) {
  // With no parent, or one with fewer children than there are flags, the banners that are absent
  // are skipped.
  if (const Object* parent = warn.get(); parent != nullptr && index < parent->child_count()) {
    parent->child(index).set_active(shown);
  }
}

void warning_manager::on_after_frame() {
  Process& p = process();
  auto& flags = p.globals().get<warning_manager_record>();
  for (std::size_t i = 0; i < warning_manager_record::banner_flags.size(); ++i) {
    show_warning(i, flags.*warning_manager_record::banner_flags[i]);
  }
  if (flags.is_over_speeding) {
    flags.time_start = true;
  } else {
    // One frame without the flag gives back the full 20 s: after 15 s of speeding and a brief
    // slowdown, the next countdown starts from 20, not 5.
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
  // Without this reset time_left would still be at or below zero, and a vehicle still flagged as
  // speeding would get the popup again at the next after-frame step.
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
  hold_vehicle(p, held_player(world()), HoldSource::fuel_pop, false);
  set_shown(fuel_pop, false);
  // The dashboard and the level manager are looked up separately, so when one is absent the other
  // still does its step.
  if (DashboardInputs* dashboard = p.globals().get<DashboardInputs_record>().Static.get()) {
    dashboard->set_f();
  }
  if (game_manager* manager = p.globals().get<game_manager_record>().Static.get()) {
    manager->set_fuel();
  }
}

void warning_manager::cancel_fuel() {
  hold_vehicle(process(), held_player(world()), HoldSource::fuel_pop, false);
  // Brings back the button that show_fuel hid; get_fuel leaves it hidden.
  set_shown(fl_btn, true);
  set_shown(fuel_pop, false);
}

} // namespace tav::game
