/*
 * Sets a level up when it is created: the panels go dark, the result and the ledger start afresh,
 * and the stored settings and game mode are applied to the scene. After that only a challenge
 * needs work each frame, counting its time down and failing the level when it runs out. Going to
 * the background opens the pause panel unless a result is already showing. The time left and the
 * low-time warning live in process-wide records, which other code can reach without this
 * component.
 */
#include "game/level/game_manager.hpp"
#include "game/level/level_ledger.hpp"

#include "game/ads/ad_placements.hpp"
#include "game/common/number_text.hpp"
#include "game/common/refs.hpp"
#include "game/common/time_scales.hpp"
#include "game/level/game_manager_record.hpp"
#include "game/level/panel_handler.hpp"
#include "game/level/scenery_markers.hpp"
#include "game/level/warning_manager_record.hpp"
#include "game/state/game_stats.hpp"
#include "game/state/setting_report.hpp"
#include "game/state/settings_keys.hpp"
#include "platform/process.hpp"
#include "platform/vehicle.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tav::game {

namespace {
constexpr float low_time_seconds = 15.0F;

template <class Marker> std::vector<Ref<Object>> objects_marked(const World& world) {
  std::vector<Ref<Object>> found;
  for (Marker* marker : world.find_all<Marker>()) {
    found.push_back(ref_of(marker->object()));
  }
  return found;
}
} // namespace

// The order matters at the end: set_canvas switches the star counter or the timer back on, so it
// has to run after the loop that hides them.
void game_manager::on_create() {
  Process& p = process();
  auto& record = p.globals().get<game_manager_record>();
  record.Static = ref_of(*this);
  collect_scene();
  for (const Ref<Object>* shown : {&score, &stars, &timer, &game_com, &game_fail, &staar}) {
    set_shown(*shown, false);
  }
  ad_check = true;
  failed_by = FailReason::none;
  stars_won = 0;
  record.s = 0;
  auto& ledger = p.globals().get<level_ledger_record>();
  ledger = level_ledger_record{};
  ledger.started = p.clock().time();
  set_sound_music();
  set_controls();
  set_map_turn();
  set_canvas();
}

void game_manager::set_map_turn() {
  Process& p = process();
  const std::optional<MapTurn> turn = read(p.store(), keys::minimap);
  if (!turn) {
    report_unlisted_setting(p, "game_manager", keys::minimap, "the map shows north up");
  }
  for (Minimap* map : world().find_all<Minimap>()) {
    // An empty optional compares unequal to heading, so an unlisted setting turns every map north
    // up, as the report says.
    map->heading_up = turn == MapTurn::heading;
  }
}

void game_manager::collect_scene() {
  // Only this list is appended to and needs emptying; the four below are replaced whole.
  stands.clear();
  for (MapMarker* marker : world().find_all<MapMarker>()) {
    stands.push_back(ref_of(*marker));
  }
  rocks = objects_marked<rock>(world());
  grounds = objects_marked<ground>(world());
  roads = objects_marked<road>(world());
  trees = objects_marked<tree>(world());
}

void game_manager::set_sound_music() {
  Process& p = process();
  const std::optional<Switch> sound = read(p.store(), keys::sound);
  if (!sound) {
    report_unlisted_setting(p, "game_manager", keys::sound, "the volume stays as it was");
    return;
  }
  p.audio().set_master_volume(*sound == Switch::on ? 1.0F : 0.0F);
}

void game_manager::set_controls() {
  Process& p = process();
  const std::optional<Steering> controls = read(p.store(), keys::controls);
  if (!controls) {
    report_unlisted_setting(p, "game_manager", keys::controls, "the steering stays as the scene has it");
    return;
  }
  auto* driving = world().find_first<DrivingControls>();
  if (driving == nullptr) {
    p.log().line("game_manager: the level has no driving controls to set \"" +
                 std::string(stored_name(*controls)) + "\" on");
    return;
  }
  // Cleared for every listed choice, so a wheel setting from the scene cannot stay on beside tilt.
  driving->input.steer_by_wheel = false;
  driving->input.steer_by_tilt = *controls == Steering::tilt;
}

// Free mode takes the time of day and the weather from the player's stored choices and shows
// neither counter. Career and challenge draw both at random, then show the stars or the timer. An
// unlisted main mode leaves before anything is drawn.
void game_manager::set_canvas() {
  Process& p = process();
  const std::optional<GameMode> main_mode = read(p.store(), keys::main_mode);
  if (main_mode == GameMode::free) {
    const std::int32_t mode = read(p.store(), keys::mode);
    if (mode < 1 || mode > 3) {
      report_unlisted_setting(p, "game_manager", keys::mode, "1, 2, 3",
                              "the lighting stays as the scene has it");
    }
    set_mode(mode);
    const std::int32_t weather_choice = read(p.store(), keys::weather);
    if (weather_choice < 1 || weather_choice > 4) {
      report_unlisted_setting(p, "game_manager", keys::weather, "1, 2, 3, 4",
                              "the weather stays as the scene has it");
    }
    set_wheather(weather_choice);
    return;
  }
  if (!main_mode) {
    report_unlisted_setting(p, "game_manager", keys::main_mode,
                            "the level runs with neither star counter nor clock");
    return;
  }
  // The time of day is drawn and applied before the weather is drawn.
  set_mode(p.random().int_between(1, 3));
  set_wheather(p.random().int_between(1, 4));
  set_shown(*main_mode == GameMode::career ? stars : timer, true);
}

void game_manager::on_frame() {
  // An unlisted mode reads as empty and does not equal challenge, so the clock stays still for it.
  if (read(process().store(), keys::main_mode) == GameMode::challenge) {
    run_challenge_clock();
  }
}

// The label cuts towards zero while the test wants less than 0: at 0.4 seconds left it shows "0"
// and the level still runs, and at -0.1 it still shows "0" but the level fails.
void game_manager::run_challenge_clock() {
  Process& p = process();
  auto& stats = p.globals().get<game_stats_record>();
  stats.time_left -= static_cast<float>(p.clock().delta_time());
  set_text(m_time, plain_number(whole_seconds(stats.time_left)));
  // A completed level is not failed by the clock that keeps running slowly after it.
  if (stats.time_left < 0.0F && !is_showing(game_com)) {
    // The time stays below 0 on the following frames, so this block is entered again each frame;
    // the flag limits the placement to one call until on_create sets it again.
    if (ad_check) {
      call_placement<&AdsManager::onlevelFailnew>(p);
      ad_check = false;
    }
    // A level failed earlier keeps the reason it failed for.
    if (failed_by == FailReason::none) {
      failed_by = FailReason::time_up;
      set_text(fail_why, std::string(fail_words(failed_by)));
    }
    note_level_result(p.globals().get<level_ledger_record>(), p.clock().time(), "failed",
                      fail_ledger_words(FailReason::time_up));
    set_shown(game_fail, true);
    // The frame loop goes on at this scale, but a frame of 0.02 seconds counts as only 0.00002 on
    // the game's clocks.
    p.clock().set_time_scale(time_scale::after_result);
    p.request_checkpoint();
  }
  // Written on every challenge frame, so the warning also goes off again if the time left rises
  // back to 15 seconds or more.
  p.globals().get<warning_manager_record>().is_out_of_time = stats.time_left < low_time_seconds;
}

void game_manager::on_background(bool going_away) {
  // Coming back does not resume play, so the pause panel stays up until something else closes it.
  // A showing result keeps its own time scale and gets no pause panel on top.
  if (!going_away || is_showing(game_com) || is_showing(game_fail)) {
    return;
  }
  Process& p = process();
  panel_handler* handler = p.globals().get<panel_handler_record>().instance.get();
  if (handler == nullptr) {
    // Pausing without a panel would leave the player no way back.
    p.log().line("game_manager: no pause panel to open; the level goes on");
    return;
  }
  set_shown(handler->game_paused, true);
  p.clock().set_time_scale(time_scale::paused);
}

} // namespace tav::game
