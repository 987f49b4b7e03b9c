#pragma once
// What one level did with the player's money and time, written by the
// level's own steps as they happen (a boarding, a delivery, a fine, a tank,
// a dent, the result), whoever plays: a player's session can be summed up
// from it as the autopilot's is. The level manager starts it afresh with
// every level; script readers see it as the record `level_ledger`.

#include "platform/globals.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

namespace tav::game {

struct level_ledger_record {
  static constexpr std::string_view record_name = "level_ledger";

  double started = 0.0;         ///< game time (scaled s) the level began at
  double ended = 0.0;           ///< game time of the result; 0 until there is one
  std::string result;           ///< "complete", "failed", or empty while it runs
  std::string why;              ///< for "failed": "earnings below 0", "passengers unhappy" or "out of time"
  std::int32_t boardings = 0;   ///< passengers who got in
  std::int32_t deliveries = 0;  ///< passengers delivered
  std::int32_t fares = 0;       ///< dollars of the deliveries' fares
  std::int32_t bonuses = 0;     ///< dollars of the boarding bonuses
  std::int32_t fines = 0;       ///< speeding fines paid
  std::int32_t fines_paid = 0;  ///< their dollars
  std::int32_t refuels = 0;     ///< tanks bought
  std::int32_t fuel_paid = 0;   ///< their dollars
  std::int32_t dents = 0;       ///< collisions that dented the vehicle
  std::int32_t damage_paid = 0; ///< dollars the passengers' mood took off for them
  std::int32_t stars = 0;       ///< career stars gained

  static constexpr auto fields() {
    using l = level_ledger_record;
    return std::tuple{field("started", &l::started),     field("ended", &l::ended),
                      field("result", &l::result),       field("why", &l::why),
                      field("boardings", &l::boardings), field("deliveries", &l::deliveries),
                      field("fares", &l::fares),         field("bonuses", &l::bonuses),
                      field("fines", &l::fines),         field("fines_paid", &l::fines_paid),
                      field("refuels", &l::refuels),     field("fuel_paid", &l::fuel_paid),
                      field("dents", &l::dents),         field("damage_paid", &l::damage_paid),
                      field("stars", &l::stars)};
  }
};

/// The level's result as its ledger keeps it, with the game time it came at;
/// the first result is the one (a failed level's clock keeps running).
inline void note_level_result(level_ledger_record& ledger, double now, std::string_view result,
                              std::string_view why = {}) {
  if (ledger.result.empty()) {
    ledger.result = std::string(result);
    ledger.why = std::string(why);
    ledger.ended = now;
  }
}

} // namespace tav::game
