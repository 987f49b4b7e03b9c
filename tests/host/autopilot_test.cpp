// The autopilot's way through the menu: which level it chooses, how it comes
// back, when it buys, what it reports. The level is played here by a stand-in
// that calls the level manager's own boarding and delivery steps, so these
// cases are about the menu side and take no driving.

#include "game/state/settings_keys.hpp"
#include "host/autopilot_run.hpp"
#include "host/startup.hpp"
#include "sim/autopilot.hpp"
#include "sim/values.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tav::host {
namespace {

using sim::json;

bool ok(sim::Session& session, const std::string& line) {
  const auto answer = session.handle(line);
  return answer && json::parse(*answer).value("ok", false);
}

bool holds(sim::Session& session, const std::string& condition) {
  const auto answer = session.handle("expect " + condition);
  return answer && json::parse(*answer).value("pass", false);
}

bool result_shown(sim::Session& session) {
  return holds(session, "object hud/game_com active_in_hierarchy == true") ||
         holds(session, "object hud/game_fail active_in_hierarchy == true");
}

// Boards and delivers one passenger after another until a result shows;
// in a free ride it stops after `free_rides` deliveries.
sim::RideDriver teleport_ride(int free_rides = 3) {
  return [free_rides](sim::Session& session) -> json {
    for (int drop = 0; drop < 60; ++drop) {
      if (result_shown(session)) {
        return {{"ok", true}};
      }
      if (drop == free_rides && holds(session, "store main_mode == free")) {
        return {{"ok", true}};
      }
      if (!ok(session, "call game_manager game_manager get_tar") || !ok(session, "frames 5") ||
          !ok(session, "call game_manager game_manager get_rew") || !ok(session, "frames 5")) {
        return {{"ok", false}, {"error", "the level manager did not answer"}};
      }
    }
    return {{"ok", false}, {"error", "no result after 60 deliveries"}};
  };
}

// Ends the level as failed: the earnings below zero fail it at the next check.
json failing_ride(sim::Session& session) {
  const bool failed = ok(session, "stats set current_earning -5") &&
                      ok(session, "call game_manager game_manager cancel") && ok(session, "frames 1");
  return {{"ok", failed}};
}

struct Played {
  std::vector<json> events;
  json summary;

  [[nodiscard]] std::vector<json> of(std::string_view kind) const {
    std::vector<json> found;
    for (const json& event : events) {
      if (event["event"] == kind) {
        found.push_back(event);
      }
    }
    return found;
  }
  [[nodiscard]] std::vector<int> chosen_levels() const {
    std::vector<int> levels;
    for (const json& choice : of("choice")) {
      levels.push_back(choice.value("level", 0));
    }
    return levels;
  }
};

// Plays on a fresh memory store, after `prepare` has had its say about the
// stored values (the first run's rows are written first, as the menu would).
Played play(sim::AutopilotPlan plan, const sim::RideDriver& ride,
            const std::function<void(Store&)>& prepare = {}) {
  HostOptions options;
  options.memory_store = true;
  auto process = start_game(options);
  if (prepare) {
    prepare(process->store());
  }
  Played played;
  sim::HeadlessFrames frames;
  sim::Autopilot autopilot(
      *process, frames, plan, [&](const json& event) { played.events.push_back(event); }, ride);
  played.summary = autopilot.run();
  return played;
}

// The first run's rows, then what the case changes.
void first_run_then(Store& store, const std::function<void(Store&)>& more) {
  game::first_time_only(store);
  more(store);
}

TEST(Autopilot, PlaysTheNewestCareerLevelAndComesBackThroughNext) {
  const Played played = play({sim::AutopilotMode::career, 3}, teleport_ride());
  EXPECT_FALSE(played.summary.contains("error")) << played.summary.dump();
  EXPECT_EQ(played.chosen_levels(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(played.summary["levels_won"], 3);
  EXPECT_EQ(played.summary["levels_lost"], 0);
  EXPECT_EQ(played.summary["rank"], 1);
  EXPECT_EQ(played.summary["vehicles"], json::array({1}));
  EXPECT_GE(played.summary["stars"].get<int>(), 21);
  // Opening, menu, then level and menu once a level.
  std::vector<std::string> scenes;
  for (const json& scene : played.of("scene")) {
    scenes.push_back(scene["scene"]);
  }
  EXPECT_EQ(scenes,
            (std::vector<std::string>{"opening", "menu", "level", "menu", "level", "menu", "level", "menu"}));
  const std::vector<json> results = played.of("result");
  ASSERT_EQ(results.size(), 3U);
  EXPECT_EQ(results[1]["level"], 2);
  EXPECT_EQ(results[1]["won"], true);
  EXPECT_EQ(results[1]["mode"], "career");
  // Every delivery follows its boarding and pays a fare.
  EXPECT_EQ(played.summary["boardings"], played.summary["deliveries"]);
  for (const json& delivery : played.of("delivery")) {
    EXPECT_GT(delivery["fare"].get<int>(), 0) << delivery.dump();
  }
  EXPECT_EQ(played.events.back()["event"], "scene");
}

TEST(Autopilot, ChallengeLevelsOpenWithTheRankTheyRaise) {
  const Played played = play({sim::AutopilotMode::challenge, 3}, teleport_ride());
  EXPECT_FALSE(played.summary.contains("error")) << played.summary.dump();
  EXPECT_EQ(played.chosen_levels(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(played.summary["levels_won"], 3);
  EXPECT_EQ(played.summary["rank"], 4);
  const std::vector<json> ranks = played.of("rank_up");
  ASSERT_EQ(ranks.size(), 3U);
  EXPECT_EQ(ranks.back()["rank"], 4);
  // Level n asks for n deliveries.
  EXPECT_EQ(played.summary["deliveries"], 1 + 2 + 3);
}

TEST(Autopilot, ALostLevelIsPlayedAgainFromTheTitleScreen) {
  int rides = 0;
  const sim::RideDriver lose_first = [&](sim::Session& session) {
    return ++rides == 1 ? failing_ride(session) : teleport_ride()(session);
  };
  const Played played = play({sim::AutopilotMode::career, 2}, lose_first);
  EXPECT_FALSE(played.summary.contains("error")) << played.summary.dump();
  EXPECT_EQ(played.chosen_levels(), (std::vector<int>{1, 1}));
  EXPECT_EQ(played.summary["levels_lost"], 1);
  EXPECT_EQ(played.summary["levels_won"], 1);
  EXPECT_EQ(played.of("result").front()["won"], false);
}

TEST(Autopilot, BuysTheNextVehicleOnceCashAndRankAllow) {
  struct Case {
    const char* name;
    std::int32_t cash;
    std::int32_t rank;
    json vehicles;
    int purchases;
  };
  // Vehicle 2 costs $2500 at rank 4, vehicle 3 $4000 at rank 7.
  const Case cases[] = {
      {"too little cash", 2400, 4, json::array({1}), 0},
      {"too low a rank", 9000, 3, json::array({1}), 0},
      {"just enough", 2500, 4, json::array({1, 2}), 1},
      {"two in a row", 6500, 7, json::array({1, 2, 3}), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Played played = play({sim::AutopilotMode::challenge, 1}, teleport_ride(), [&](Store& store) {
      first_run_then(store, [&](Store& s) {
        s.set_int("player_cash", c.cash);
        s.set_int("player_license", c.rank);
      });
    });
    EXPECT_FALSE(played.summary.contains("error")) << played.summary.dump();
    EXPECT_EQ(played.summary["vehicles"], c.vehicles);
    EXPECT_EQ(played.of("purchase").size(), static_cast<std::size_t>(c.purchases));
    // It plays with the newest it owns.
    EXPECT_EQ(played.of("choice").front()["vehicle"], c.vehicles.back());
  }
}

TEST(Autopilot, StopsWhenTheModeHasNoLevelLeftToWin) {
  const Played played = play({sim::AutopilotMode::career, 5}, teleport_ride(), [](Store& store) {
    first_run_then(store, [](Store& s) {
      s.set_int("career_level", 10);
      s.set_int("player_stars", 93);
    });
  });
  EXPECT_FALSE(played.summary.contains("error")) << played.summary.dump();
  EXPECT_EQ(played.chosen_levels(), (std::vector<int>{10}));
  EXPECT_EQ(played.summary["levels_won"], 1);
  EXPECT_EQ(played.summary["finished"], true);
}

TEST(Autopilot, AFreeRideEndsThroughThePausePanel) {
  const Played played = play({sim::AutopilotMode::free, 2}, teleport_ride(2));
  EXPECT_FALSE(played.summary.contains("error")) << played.summary.dump();
  EXPECT_EQ(played.chosen_levels(), (std::vector<int>{0, 0}));
  EXPECT_EQ(played.summary["deliveries"], 4);
  EXPECT_EQ(played.summary["levels_won"], 0);
  EXPECT_TRUE(played.of("result").empty());
}

TEST(Autopilot, AStuckRideStopsTheRunWithTheReasonInTheSummary) {
  const sim::RideDriver stuck = [](sim::Session&) {
    return json{{"ok", false}, {"error", "the taxi is stuck"}};
  };
  HostOptions options;
  options.memory_store = true;
  options.autopilot = sim::AutopilotPlan{sim::AutopilotMode::career, 3};
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(run_autopilot(options, out, err, stuck), exit_failed);
  std::vector<std::string> lines;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  ASSERT_FALSE(lines.empty());
  const json summary = json::parse(lines.back());
  EXPECT_EQ(summary["event"], "summary");
  EXPECT_NE(summary.value("error", std::string()).find("the taxi is stuck"), std::string::npos);
  EXPECT_NE(err.str().find("the taxi is stuck"), std::string::npos);
}

TEST(Autopilot, TheSameSeedPlaysTheSameRun) {
  const auto run = [](std::uint64_t seed) {
    HostOptions options;
    options.memory_store = true;
    options.seed = seed;
    options.autopilot = sim::AutopilotPlan{sim::AutopilotMode::career, 2};
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(run_autopilot(options, out, err, teleport_ride()), exit_passed) << err.str();
    return out.str();
  };
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7), run(8));
}

} // namespace
} // namespace tav::host
