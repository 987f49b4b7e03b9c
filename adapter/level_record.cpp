/*
 * Puts a level's ledger, its statistics and the player's stored holdings into one JSON object. It
 * only reads them, so the values are those of the moment of the call; the autopilot asks after the
 * ride has ended and before it leaves the level.
 */
#include "adapter/level_record.hpp"

#include "game/level/level_ledger.hpp"
#include "game/state/game_stats.hpp"
#include "game/state/settings_keys.hpp"

#include <string>

namespace tav::sim {

json level_record(Process& process, const LevelPlayed& played) {
  const auto& ledger = process.globals().get<game::level_ledger_record>();
  const auto& stats = process.globals().get<game::game_stats_record>();
  const Store& store = process.store();
  // An empty ledger result means the level reached no end of its own: a free ride gives "none", a
  // replay "replay". A replay whose ledger does hold a result keeps that one.
  std::string result = ledger.result.empty() ? std::string("none") : ledger.result;
  if (played.replay && ledger.result.empty()) {
    result = "replay";
  }
  // A result slows the clock a thousandfold; the level's time ends with it.
  const double ended = ledger.result.empty() ? process.clock().time() : ledger.ended;
  json record = {{"event", "level"}, {"mode", played.mode}};
  if (played.level != 0) {
    record["level"] = played.level;
  }
  record["result"] = result;
  record["won"] = result == "complete";
  if (!ledger.why.empty()) {
    record["why"] = ledger.why;
  }
  record["stars_gained"] = ledger.stars;
  record["boardings"] = ledger.boardings;
  record["deliveries"] = ledger.deliveries;
  record["fares"] = ledger.fares;
  record["bonuses"] = ledger.bonuses;
  record["fines"] = ledger.fines;
  record["fines_paid"] = ledger.fines_paid;
  record["refuels"] = ledger.refuels;
  record["fuel_paid"] = ledger.fuel_paid;
  record["dents"] = ledger.dents;
  record["damage_paid"] = ledger.damage_paid;
  record["earnings"] = stats.current_earning;
  record["cash"] = game::read(store, game::keys::player_cash);
  record["stars"] = game::read(store, game::keys::player_stars);
  record["rank"] = game::read(store, game::keys::player_license);
  // Started at 20 s and ended at 320 s gives 300.
  record["level_time"] = ended - ledger.started;
  return record;
}

} // namespace tav::sim
