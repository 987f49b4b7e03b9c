// The two charges of a level: the speeding fine and a full tank. Both come
// off the earnings and the stored cash unchecked; negative earnings fail the
// level when the popup is hidden.

#include "game/level/game_manager.hpp"
#include "game/level/level_ledger.hpp"

#include "game/common/number_text.hpp"
#include "game/common/operation_names.hpp"
#include "game/common/refs.hpp"
#include "game/state/game_stats.hpp"
#include "game/state/settings_keys.hpp"
#include "platform/process.hpp"

namespace tav::game {

namespace {
constexpr double charge_popup_seconds = 3.0;
constexpr Color charge_red{1.0F, 0.0F, 0.0F, 1.0F};
} // namespace

void game_manager::set_fine() {
  Process& p = process();
  auto& stats = p.globals().get<game_stats_record>();
  // The rank brings the fine up to date first.
  set_text(lic, set_lic(read(p.store(), keys::player_license)));
  set_text(cost, money_text(stats.fine_cost));
  show_score(money_text(stats.fine_cost), charge_red);
  stats.current_earning -= stats.fine_cost;
  show_earnings();
  add(p.store(), keys::player_cash, -std::int64_t{stats.fine_cost});
  auto& ledger = p.globals().get<level_ledger_record>();
  ++ledger.fines;
  ledger.fines_paid += stats.fine_cost;
  invoke(operation_name<&game_manager::cancel>, charge_popup_seconds);
}

void game_manager::set_fuel() {
  Process& p = process();
  auto& stats = p.globals().get<game_stats_record>();
  set_text(f_cost, money_text(stats.fuel_cost));
  show_score(money_text(stats.fuel_cost), charge_red);
  stats.current_earning -= stats.fuel_cost;
  show_earnings();
  add(p.store(), keys::player_cash, -std::int64_t{stats.fuel_cost});
  auto& ledger = p.globals().get<level_ledger_record>();
  ++ledger.refuels;
  ledger.fuel_paid += stats.fuel_cost;
  stats.current_gas = 1.0F;
  invoke(operation_name<&game_manager::cancel>, charge_popup_seconds);
}

} // namespace tav::game
