// Driver ranks and the head-up display of the level manager.

#include "game/level/driver_ranks.hpp"
#include "game/level/game_manager.hpp"

#include "game/common/earnings_label.hpp"
#include "game/common/number_text.hpp"
#include "game/common/refs.hpp"
#include "game/state/game_stats.hpp"
#include "game/state/setting_report.hpp"
#include "game/state/settings_keys.hpp"
#include "platform/process.hpp"

namespace tav::game {

namespace {
std::string count_of(std::int32_t done, std::int32_t target) {
  return plain_number(done) + " / " + plain_number(target);
}
} // namespace

// Looking up a rank also stores its fine in the shared stats, so set_fine and fill_hud call this
// before they read fine_cost. An unlisted rank still returns a name but leaves the previous fine
// in place.
std::string game_manager::set_lic(std::int32_t rank) {
  if (const DriverRank* row = driver_rank(rank)) {
    process().globals().get<game_stats_record>().fine_cost = row->fine;
  }
  return std::string(driver_rank_name(rank));
}

void game_manager::on_first_frame() { fill_hud(); }

void game_manager::fill_hud() {
  Process& p = process();
  // This is a reference into the shared record, so the fine that set_lic stores further down is
  // the one the cost label shows.
  const auto& stats = p.globals().get<game_stats_record>();
  set_text(seats, count_of(stats.seats_equiped, stats.total_seats));
  set_text(m_stars, count_of(stats.current_stars, stats.total_stars));
  set_text(m_time, plain_number(stats.time_left));
  game::show_earnings(earns, stats.current_earning);
  // A stored mode that cannot be read compares unequal to challenge, so the drops label then falls
  // back to the plain count without a target.
  const bool challenge = read(p.store(), keys::main_mode) == GameMode::challenge;
  set_text(drops,
           challenge ? count_of(stats.current_drops, stats.total_drops) : plain_number(stats.current_drops));
  // The rank sets the fine, so the fine label comes after it.
  const std::int32_t rank = read(p.store(), keys::player_license);
  // The report is made here and not in set_lic, which set_fine also runs, so a fine does not
  // repeat it.
  if (driver_rank(rank) == nullptr) {
    const std::string listed =
        "the ranks 1 to " + plain_number(static_cast<std::int32_t>(driver_ranks.size()));
    report_unlisted_setting(p, "game_manager", keys::player_license, listed,
                            "the rank reads \"Newbie\" and the fine stays as it was");
  }
  set_text(lic, set_lic(rank));
  set_text(cost, money_text(stats.fine_cost));
  set_text(f_cost, money_text(stats.fuel_cost));
  set_text(s_limit, plain_number(stats.speed_limit) + " Km/h");
}

} // namespace tav::game
