/*
 * Each frame runs from on_frame to GetValues, which polls the bound vehicle, lowers the fuel
 * level, consumes a pending damage report and refreshes the warning flags. A damage report
 * continues into set_emoji, which charges the penalty and schedules cancel; cancel then hands the
 * earnings and happiness to the level's manager. Levels and flags live in global records rather
 * than in the component, so other code can read them. The speed readout runs on its own repeating
 * timer and only shows the KMH that GetValues last copied.
 */
#include "game/vehicle/dashboard_inputs.hpp"

#include "game/common/earnings_label.hpp"
#include "game/level/level_ledger.hpp"

#include "game/common/number_text.hpp"
#include "game/common/operation_names.hpp"
#include "game/common/refs.hpp"
#include "game/level/game_manager.hpp"
#include "game/level/game_manager_record.hpp"
#include "game/level/warning_manager_record.hpp"
#include "game/state/game_stats.hpp"
#include "platform/process.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tav::game {

namespace {
// Above low_fuel, so a level begun on an empty tank does not open with the low-fuel flag raised.
constexpr float empty_tank_start = 0.2F;
constexpr float low_fuel = 0.15F;
constexpr float moving_kmh = 1.0F;
// Per frame, not per second: a faster frame rate drains faster.
constexpr float drain_per_kmh = -0.005F / 15000.0F;
// Also the delay before the failure test, since cancel does both.
constexpr double penalty_popup_seconds = 2.0;
constexpr double speed_readout_seconds = 0.04;
constexpr float kmh_to_mph = 0.62F;

constexpr Color penalty_red{1.0F, 0.0F, 0.0F, 1.0F};

// Rows run from the highest threshold down, because set_emoji takes the first one the level
// exceeds. A level of 0.75 fails 0.9 and 0.8 and lands on 0.7: face 2, band 4, 5 dollars.
struct MoodBand {
  double above;         ///< the level must be above this
  std::size_t face;     ///< index into emoji
  std::int32_t band;    ///< current_happiness
  std::int32_t penalty; ///< dollars off the earnings
  std::string_view log_line;
  std::string_view second_line = {};
};

// Compared in double precision with the decimal values: the float nearest
// 0.9 is a hair below it and costs the first penalty, the float nearest 0.8
// a hair above it and stays in that band too.
constexpr std::array<MoodBand, 6> mood_bands{{
    {0.9, 0, 1, 0, "i > 0.9"},
    {0.8, 1, 2, 2, "i > 0.8    i < 0.9"},
    {0.7, 2, 4, 5, "i > 0.7    i < 0.8"},
    {0.6, 3, 5, 7, "i > 0.6    i < 0.7", "Cureent  555"},
    {0.5, 4, 8, 10, "i > 0.5    i < 0.6"},
    {0.4, 5, 20, 15, "i > 0.4    i < 0.5"},
}};
} // namespace

// Fuel carries over from current_gas, while happiness starts afresh in on_first_frame.
void DashboardInputs::on_create() {
  Process& p = process();
  p.globals().get<DashboardInputs_record>().Static = ref_of(*this);
  auto& stats = p.globals().get<game_stats_record>();
  if (stats.current_gas <= 0.0F) {
    stats.current_gas = empty_tank_start;
  }
  set_fuel_level(stats.current_gas);
}

void DashboardInputs::set_fuel_level(float level) {
  process().globals().get<DashboardInputs_record>().f_l = level;
  if (Slider* gauge = fuel.get()) {
    gauge->set_value(level);
  }
}

void DashboardInputs::on_first_frame() {
  Process& p = process();
  p.globals().get<game_stats_record>().current_happiness = 1;
  // The record's default is 0, from which any damage would fall below every band; this must be set
  // before the first report is read.
  p.globals().get<DashboardInputs_record>().d_l = 1.0F;
  set_emoji(1.0F);
  if (auto* found = world().find_first<DrivingControls>(true)) {
    controls_ = ref_of(*found);
  }
  invoke_repeating(operation_name<&DashboardInputs::show_speed>, 0.0, speed_readout_seconds);
}

void DashboardInputs::on_frame() {
  // With no controls found the dashboard stays in use.
  if (const DrivingControls* settings = controls_.get();
      settings != nullptr && !settings->dashboard.use_dashboard) {
    object().set_active(false);
    set_enabled(false);
    return;
  }
  GetValues();
}

void DashboardInputs::GetVehicle(VehicleController& vehicle) {
  // The package has no dashboard buttons of its own to refresh; binding is all.
  currentCarController = ref_of(vehicle);
}

void DashboardInputs::GetValues() {
  const VehicleController* vehicle = currentCarController.get();
  if (vehicle == nullptr || !vehicle->player_controllable()) {
    return; // a damage report waits for a vehicle to watch
  }
  Process& p = process();
  auto& stats = p.globals().get<game_stats_record>();
  auto& dash = p.globals().get<DashboardInputs_record>();
  KMH = vehicle->speed_kmh;

  // At 1 km/h or less neither f_l nor current_gas changes, so a standing vehicle burns nothing.
  if (KMH > moving_kmh) {
    // At 100 km/h a frame takes about 0.000033 off, so a full tank lasts some 30000 frames.
    dash.f_l += KMH * drain_per_kmh;
    if (Slider* gauge = fuel.get()) {
      gauge->set_value(dash.f_l);
      stats.current_gas = gauge->value();
    } else {
      stats.current_gas = std::clamp(dash.f_l, 0.0F, 1.0F);
    }
  }

  auto& damage = p.globals().get<VehicleDamageRecord>();
  if (damage.is_damage) {
    // A touch too light to dent is still felt by the passengers.
    if (damage.damage_rate >= vehicle->min_collision_force) {
      ++p.globals().get<level_ledger_record>().dents;
    }
    // A damage rate of 25 lowers happiness by 0.25, from 1.0 to 0.75.
    dash.d_l += damage.damage_rate / -100.0F;
    set_emoji(dash.d_l);
    // Marks the report as consumed; left set, the same hit would be charged again next frame.
    damage.is_damage = false;
  }

  auto& warnings = p.globals().get<warning_manager_record>();
  // Both flags are recomputed each time, so slowing down or refuelling clears them without further
  // calls.
  warnings.is_over_speeding = KMH > stats.speed_limit;
  warnings.is_out_of_fuel = stats.current_gas < low_fuel;
}

// Both levels must change together: with f_l left old, the next moving frame would overwrite
// current_gas from it.
void DashboardInputs::set_f() {
  process().globals().get<game_stats_record>().current_gas = 1.0F;
  set_fuel_level(1.0F);
}

void DashboardInputs::set_emoji(float level) {
  const double wide = level;
  const MoodBand* row = nullptr;
  for (const MoodBand& band : mood_bands) {
    if (wide > band.above) {
      row = &band;
      break;
    }
  }
  if (row == nullptr) {
    return; // at 0.4 or below the passengers cannot get any unhappier
  }
  Process& p = process();
  auto& stats = p.globals().get<game_stats_record>();
  if (Image* face = people_status.get(); face != nullptr && row->face < emoji.size()) {
    face->sprite = emoji[row->face];
  }
  stats.current_happiness = row->band;
  p.log().line(row->log_line);
  if (!row->second_line.empty()) {
    p.log().line(row->second_line);
  }
  // The top band ends here, so the call from on_first_frame shows no popup and schedules no
  // failure test.
  if (row->penalty == 0) {
    return;
  }
  if (Object* popup = score.get()) {
    popup->set_active(true);
    if (auto* text = popup->get<Text>()) {
      text->text = "-$ " + plain_number(row->penalty);
      text->color = penalty_red;
    }
  }
  invoke(operation_name<&DashboardInputs::cancel>, penalty_popup_seconds);
  // Charged on every report, not only on entering a band: falling to 0.75 and then to 0.72 costs 5
  // dollars twice.
  stats.current_earning -= row->penalty;
  p.globals().get<level_ledger_record>().damage_paid += row->penalty;
  show_earnings(earns, stats.current_earning);
}

void DashboardInputs::cancel() {
  Process& p = process();
  set_shown(score, false);
  if (game_manager* manager = p.globals().get<game_manager_record>().Static.get()) {
    const auto& stats = p.globals().get<game_stats_record>();
    // Uses the totals as they stand when the popup closes, including penalties added meanwhile.
    manager->check(stats.current_earning, stats.current_happiness);
  }
}

// Rounds to the nearest whole number: 50 km/h reads 50, or 31 in miles per hour.
void DashboardInputs::show_speed() {
  const DrivingControls* settings = controls_.get();
  const bool kmh = settings == nullptr || settings->dashboard.show_kmh;
  if (kmh) {
    set_text(speed, plain_number(static_cast<std::int32_t>(std::lround(KMH))) + "  Km/h");
  } else {
    set_text(speed, plain_number(static_cast<std::int32_t>(std::lround(KMH * kmh_to_mph))) + "\nMPH");
  }
}

} // namespace tav::game
