// Boarding, delivery, the score popup and the level's result.

#include "game/level/game_manager.hpp"
#include "game/level/level_ledger.hpp"

#include "game/ads/ad_placements.hpp"
#include "game/common/earnings_label.hpp"
#include "game/common/number_text.hpp"
#include "game/common/operation_names.hpp"
#include "game/common/refs.hpp"
#include "game/common/time_scales.hpp"
#include "game/level/driver_ranks.hpp"
#include "game/level/game_manager_record.hpp"
#include "game/level/stop_markers.hpp"
#include "game/state/game_stats.hpp"
#include "game/state/settings_keys.hpp"
#include "platform/audio.hpp"
#include "platform/process.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tav::game {

namespace {
constexpr std::int32_t boarding_bonus = 10;
constexpr std::int32_t fare_base = 40;
constexpr double boarding_popup_seconds = 2.0;
constexpr double fare_popup_seconds = 3.0;
constexpr double star_label_seconds = 2.0;
// Unhappiness fails a level at this band or worse: a crash that jumps past
// the band fails it as well as one that lands on it.
constexpr std::int32_t career_failing_band = 5;
// One band stricter than career: band 4 fails a challenge while a career level goes on until band
// 5.
constexpr std::int32_t challenge_failing_band = 4;

constexpr Color gain_green{0.0F, 1.0F, 0.0F, 1.0F};

std::string count_of(std::int32_t done, std::int32_t target) {
  return plain_number(done) + " / " + plain_number(target);
}

// Every stop with `status` waits for a passenger again.
void reopen(const std::vector<Ref<MapMarker>>& stands, std::string_view status, const SpriteRef& indicator,
            std::optional<Color> color) {
  // The status must match exactly, so stops in another state keep their icon and children. Handles
  // that no longer resolve are skipped.
  for (const Ref<MapMarker>& stand : stands) {
    MapMarker* marker = stand.get();
    if (marker == nullptr || marker->status != status) {
      continue;
    }
    // This status is what the draw in get_tar looks for, so a reopened stop can become a
    // destination again.
    marker->status = "picker";
    for (std::string_view child : {"detector", "people", "WomanA"}) {
      set_child_shown(marker->object(), child, true);
    }
    repaint_icon(*marker, indicator, color);
  }
}
} // namespace

// The outcome is read from the panels themselves, with no separate flag. Boarding, delivery,
// counting and the failure test all stop on it, so hiding a result panel during a level would let
// them run again.
bool game_manager::result_showing() const { return is_showing(game_com) || is_showing(game_fail); }

void game_manager::show_score(std::string text, Color color) {
  if (Object* popup = score.get()) {
    popup->set_active(true);
    if (auto* label = popup->get<Text>()) {
      label->text = std::move(text);
      label->color = color;
    }
  }
}

// Shows whatever the stats hold now, so callers change current_earning first.
void game_manager::show_earnings() {
  game::show_earnings(earns, process().globals().get<game_stats_record>().current_earning);
}

void game_manager::get_tar() {
  // A result is final: a walk that ends behind the result panel pays nothing.
  if (result_showing()) {
    return;
  }
  Process& p = process();
  auto& stats = p.globals().get<game_stats_record>();
  // Stops with an empty status are reopened before the draw, which makes them candidates for this
  // same passenger's destination.
  reopen(stands, "", indicator, pickup_red);

  // The result points into stands and is null when no stop qualifies. The filter rejects dead
  // handles, which is why the chosen one is dereferenced below without another test.
  const Ref<MapMarker>* destination = draw_one(p.random(), stands, [](const Ref<MapMarker>& stand) {
    const MapMarker* marker = stand.get();
    return marker != nullptr && marker->status == "picker";
  });
  if (destination != nullptr) {
    MapMarker& marker = *destination->get();
    // The new status takes the stop out of later draws, and neither reopen call matches it, so it
    // stays a destination until its status is changed elsewhere.
    marker.status = "dropper";
    set_child_shown(marker.object(), "people", false);
    set_child_shown(marker.object(), "WomanA", false);
    repaint_icon(marker, home, destination_green);
  } else {
    p.log().line("game_manager: no stop waits for a passenger, so this one has no destination");
  }

  // From here on the boarding counts and pays even when no destination was found.
  ++stats.seats_equiped;
  set_text(seats, count_of(stats.seats_equiped, stats.total_seats));
  show_score("+$ " + plain_number(boarding_bonus), gain_green);
  if (AudioSource* sound = pick_up.get()) {
    sound->play();
  }
  invoke(operation_name<&game_manager::cancel>, boarding_popup_seconds);
  // The bonus goes into the level's earnings before the label is redrawn; this method leaves the
  // stored cash alone.
  stats.current_earning += boarding_bonus;
  show_earnings();
  auto& ledger = p.globals().get<level_ledger_record>();
  ++ledger.boardings;
  ledger.bonuses += boarding_bonus;
}

void game_manager::get_rew() {
  // A result is final: a delivery that ends behind the result panel neither
  // pays nor counts, so a failed level cannot be completed after all.
  if (result_showing()) {
    return;
  }
  Process& p = process();
  auto& stats = p.globals().get<game_stats_record>();
  reopen(stands, "dummer", indicator, std::nullopt);

  --stats.seats_equiped;
  set_text(seats, count_of(stats.seats_equiped, stats.total_seats));
  const std::int32_t mood = stats.current_happiness;
  // Whole-number division, with mood 0 kept away from the divisor. Mood 1 gives 40, mood 3 gives
  // 13; with 5 earlier drops the latter pays 18. The drop count is still the one before this
  // delivery, because set_score raises it afterwards.
  const std::int32_t fare = (mood == 0 ? 0 : fare_base / mood) + stats.current_drops;
  show_score("+$ " + plain_number(fare), gain_green);
  invoke(operation_name<&game_manager::cancel>, fare_popup_seconds);
  stats.current_earning += fare;
  show_earnings();
  if (AudioSource* sound = till.get()) {
    sound->play();
  }
  add(p.store(), keys::player_cash, fare);
  auto& ledger = p.globals().get<level_ledger_record>();
  ++ledger.deliveries;
  ledger.fares += fare;
  // Counting comes last because it may complete the level, and the result panel's text must
  // already include this fare.
  set_score();
}

void game_manager::set_score() {
  // Tested again although get_rew has done so, since this method is also an operation that can be
  // called by name.
  if (result_showing()) {
    return;
  }
  Process& p = process();
  Store& store = p.store();
  auto& stats = p.globals().get<game_stats_record>();
  const std::optional<GameMode> main_mode = read(store, keys::main_mode);
  // Without a readable mode the delivery is not counted, though get_rew has already paid its fare.
  if (!main_mode) {
    return;
  }
  switch (*main_mode) {
  case GameMode::free:
    ++stats.current_drops;
    set_text(drops, plain_number(stats.current_drops));
    return;
  case GameMode::career: {
    const std::int32_t level = read(store, keys::p_lvl_ca);
    if (level == read(store, keys::career_level)) {
      // A reference into the process-wide record: the value outlives this call so that cancel can
      // show it once the popup goes.
      auto& gain = p.globals().get<game_manager_record>().s;
      // Twice a stored level can be beyond an int32; the draw stops at its top.
      gain = p.random().int_between(
          level, static_cast<std::int32_t>(std::min<std::int64_t>(2 * std::int64_t{level},
                                                                  std::numeric_limits<std::int32_t>::max())));
      add(store, keys::player_stars, gain);
      p.globals().get<level_ledger_record>().stars += gain;
      stats.current_stars += gain;
      stars_won += gain;
      if (stats.current_stars < stats.total_stars) {
        set_text(m_stars, count_of(stats.current_stars, stats.total_stars));
      } else {
        // The last gain may overshoot the target; 12 stars of 10 read "10 / 10", while the stats
        // and the stored stars keep the full amount.
        set_text(m_stars, count_of(stats.total_stars, stats.total_stars));
        // Raising the stored level means this one no longer matches it, so playing it again takes
        // the branch without gains.
        add(store, keys::career_level, 1);
        complete_level();
      }
    } else {
      // An older level replayed gains nothing and never completes.
      set_text(m_stars, count_of(stats.total_stars, stats.total_stars));
    }
    ++stats.current_drops;
    set_text(drops, plain_number(stats.current_drops));
    return;
  }
  case GameMode::challenge:
    ++stats.current_drops;
    set_text(drops, count_of(stats.current_drops, stats.total_drops));
    if (stats.current_drops >= stats.total_drops) {
      const std::int32_t rank = read(store, keys::player_license);
      const auto top_rank = static_cast<std::int32_t>(driver_ranks.size());
      // The rank rises only when the challenge played is the one at the player's own rank. At rank
      // 3, finishing level 3 gives rank 4; finishing level 3 again at rank 4 changes nothing. The
      // last listed rank is the ceiling.
      if (read(store, keys::p_lvl_ch) == rank && rank < top_rank) {
        write(store, keys::player_license, rank + 1);
      }
      complete_level();
    }
    return;
  }
}

void game_manager::complete_level() {
  Process& p = process();
  const auto& stats = p.globals().get<game_stats_record>();
  std::string what = "Earned: " + money_text(stats.current_earning);
  if (read(p.store(), keys::main_mode) == GameMode::career) {
    // This is the sum over the level's deliveries, unlike the record's s, which holds just the
    // latest gain.
    what = "Stars won: " + plain_number(stars_won) + "    " + what;
  }
  set_text(com_what, what);
  note_level_result(p.globals().get<level_ledger_record>(), p.clock().time(), "complete");
  // Once the panel shows, result_showing turns true and later boardings, deliveries and failure
  // tests do nothing.
  set_shown(game_com, true);
  call_placement<&AdsManager::onlevelcompletenew>(p);
  p.clock().set_time_scale(time_scale::after_result);
  p.request_checkpoint(); // the result is out of the save log at once
}

void game_manager::cancel() {
  Process& p = process();
  set_shown(score, false);
  const std::int32_t gain = p.globals().get<game_manager_record>().s;
  if (read(p.store(), keys::main_mode) == GameMode::career && gain != 0) {
    if (Object* label = staar.get()) {
      label->set_active(true);
      if (auto* text = label->get<Text>()) {
        text->text = plain_number(gain);
        text->color = gain_green;
      }
    }
    invoke(operation_name<&game_manager::cancel1>, star_label_seconds);
  }
  // The test reads the stats when the popup closes, not when a charge was made. Earnings of 20
  // less a fine of 50 stand at -30, but a fare of 40 paid before then brings them to 10 and the
  // level goes on.
  const auto& stats = p.globals().get<game_stats_record>();
  check(stats.current_earning, stats.current_happiness);
}

void game_manager::cancel1() { set_shown(staar, false); }

void game_manager::check(std::int32_t earnings, std::int32_t happiness) {
  if (result_showing()) {
    return;
  }
  const std::optional<GameMode> main_mode = read(process().store(), keys::main_mode);
  // Earnings of exactly 0 still pass. This rule holds in each mode, whereas the mood rule below
  // leaves free mode out.
  const bool broke = earnings < 0;
  const bool unhappy = (main_mode == GameMode::career && happiness >= career_failing_band) ||
                       (main_mode == GameMode::challenge && happiness >= challenge_failing_band);
  // The panel names the first rule that holds, in the order they are tested.
  if (broke) {
    fail_level(FailReason::broke);
  } else if (unhappy) {
    fail_level(FailReason::unhappy);
  }
}

void game_manager::fail_level(FailReason reason) {
  Process& p = process();
  failed_by = reason;
  set_text(fail_why, std::string(fail_words(reason)));
  note_level_result(p.globals().get<level_ledger_record>(), p.clock().time(), "failed",
                    fail_ledger_words(reason));
  set_shown(game_fail, true);
  p.clock().set_time_scale(time_scale::after_result);
  p.request_checkpoint();
  // Only the level's own earnings are cleared; fares and charges already booked to the stored cash
  // stay. The failing reason and the ledger were written above, so they are not affected by the
  // reset.
  p.globals().get<game_stats_record>().current_earning = 0;
  show_earnings();
  call_placement<&AdsManager::onlevelFailnew>(p);
}

} // namespace tav::game
