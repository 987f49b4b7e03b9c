/*
 * Answers the game's own script verbs and queries for a session. A verb is looked up in one static
 * table, which also supplies the usage lines, so a new command needs a single row there. Queries
 * take another path: `query_forms` declares them and `query` picks the view by kind, so a new
 * query needs a change in both.
 */
#include "adapter/game_commands.hpp"

#include "game/state/game_stats.hpp"
#include "sim/views.hpp"

#include <array>

namespace tav::sim {

// The session and its process are held by reference and must outlive this object; the limits are a
// copy.
GameCommands::GameCommands(Session& session)
    : session_(session), process_(session.process()), limits_(session.limits()) {
  session.name_stats_record(game::game_stats_record::record_name);
}

// The table is static because the returned span only points at it; a local array would be gone by
// the time the caller reads it.
std::span<const GameCommands::Command> GameCommands::commands() {
  static constexpr std::array table{
      Command{"android", "android", &GameCommands::cmd_android},
      Command{"links", "links", &GameCommands::cmd_links},
      Command{"showroom", "showroom", &GameCommands::cmd_showroom},
      Command{"stops", "stops", &GameCommands::cmd_stops},
      Command{"traffic", "traffic", &GameCommands::cmd_traffic},
      Command{"place", "place <stop>", &GameCommands::cmd_place},
      Command{"goto", "goto <stop>", &GameCommands::cmd_goto},
      Command{"cruise", "cruise <kmh> for <seconds>", &GameCommands::cmd_cruise},
      Command{"run-level", "run-level free|career <N>|challenge <N>|current [max <N> [frames]]",
              &GameCommands::cmd_run_level},
      Command{"ad", "ad [<network>] | ad fill|latency <network> <kind> <value> | ad finish|skip|fail|close|click",
              &GameCommands::cmd_ad},
  };
  return table;
}

std::optional<json> GameCommands::run(std::string_view verb, std::span<const Word> args) {
  for (const Command& command : commands()) {
    if (command.name == verb) {
      return (this->*command.run)(args);
    }
  }
  // Nothing means the verb is not in the table, which differs from a command that ran and answered
  // an empty object.
  return std::nullopt;
}

std::vector<std::string_view> GameCommands::usage_lines() const {
  std::vector<std::string_view> lines;
  for (const Command& command : commands()) {
    lines.push_back(command.usage);
  }
  return lines;
}

std::span<const QueryForm> GameCommands::query_forms() const {
  static constexpr std::array forms{
      QueryForm{"android", 1, 1, true, "android <field>"},
      QueryForm{"links", 1, 1, true, "links <field>"},
      QueryForm{"showroom", 1, 1, true, "showroom <field>"},
      QueryForm{"stops", 1, 1, true, "stops <field>             (count, stops.0.status ...)"},
      QueryForm{"traffic", 1, 1, true, "traffic <field>           (count, cars.0.position.x ...)"},
      QueryForm{"ad", 1, 1, true,
                "ad <field>                (showing.network, admob.counts.show_interstitial ...)"},
  };
  return forms;
}

// The whole view is built for each query and one field is picked from it, so a view's own error,
// such as the showroom's when the scene has none, also ends the query.
json GameCommands::query(const Query& query) {
  const std::string& kind = query.kind;
  if (kind == "android") {
    return pick(android_view(), query.field, "the Android calls");
  }
  if (kind == "links") {
    return pick(links_view(), query.field, "the opened addresses");
  }
  if (kind == "showroom") {
    return pick(showroom_view(), query.field, "the showroom");
  }
  if (kind == "stops") {
    return pick(stops_view(), query.field, "the stops");
  }
  if (kind == "ad") {
    return pick(ad_view(), query.field, "the ad networks");
  }
  // Traffic is what remains: a kind declared in `query_forms` without a branch above would be
  // answered from the traffic view.
  return pick(traffic_view(), query.field, "the traffic");
}

} // namespace tav::sim
