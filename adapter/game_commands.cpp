/*
 * Connects the game's own script words to the methods that carry them out. Commands and queries
 * each go through a constant table: a row pairs a word with a member function or a view builder,
 * and the first row whose word matches is run. The usage lines come from the command table too, so
 * a new row there is both runnable and listed. Query forms and their views are two separate tables
 * that have to be kept in step.
 */
#include "adapter/game_commands.hpp"

#include "game/state/game_stats.hpp"
#include "sim/command_error.hpp"
#include "sim/views.hpp"

#include <array>

namespace tav::sim {

GameCommands::GameCommands(Session& session)
    : session_(session), process_(session.process()), limits_(session.limits()) {
  // Uses the session already in the constructor, so the session must be built first; GameSession
  // ensures this by having it as its base class.
  session.name_stats_record(game::game_stats_record::record_name);
}

std::span<const GameCommands::Command> GameCommands::commands() {
  // Static storage keeps the returned span valid after the call ends.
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
      Command{"ad",
              "ad [<network>] | ad fill|latency <network> <kind> <value> | ad finish|skip|fail|close|click",
              &GameCommands::cmd_ad},
  };
  return table;
}

// The handler gets only the words after the verb: for "ad fill ..." its first argument is "fill".
std::optional<json> GameCommands::run(std::string_view verb, std::span<const Word> args) {
  for (const Command& command : commands()) {
    if (command.name == verb) {
      return (this->*command.run)(args);
    }
  }
  // Nothing, rather than an error, tells the caller that the verb is not one of this set's.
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

json GameCommands::query(const Query& query) {
  // One row a query form, each with its own view: a form without a row is an
  // error that names the forms, never another form's answer.
  struct View {
    std::string_view kind;
    json (*view)(GameCommands& game);
    std::string_view what;
  };
  static constexpr std::array views{
      View{"android", [](GameCommands& game) { return game.android_view(); }, "the Android calls"},
      View{"links", [](GameCommands& game) { return game.links_view(); }, "the opened addresses"},
      View{"showroom", [](GameCommands& game) { return game.showroom_view(); }, "the showroom"},
      View{"stops", [](GameCommands& game) { return game.stops_view(); }, "the stops"},
      View{"traffic", [](GameCommands& game) { return game.traffic_view(); }, "the traffic"},
      View{"ad", [](GameCommands& game) { return game.ad_view(); }, "the ad networks"},
  };
  for (const View& row : views) {
    if (row.kind == query.kind) {
      // The whole view is built for every query and one field is then taken from it, so a query
      // costs as much as the full view.
      return pick(row.view(*this), query.field, std::string(row.what));
    }
  }
  // Reached only when no row matches; the names are gathered from the rows, so the message follows
  // the table.
  std::string kinds;
  for (const View& row : views) {
    kinds += ' ';
    kinds += row.kind;
  }
  throw CommandError("the game answers no query '" + query.kind + "'; its queries:" + kinds);
}

} // namespace tav::sim
