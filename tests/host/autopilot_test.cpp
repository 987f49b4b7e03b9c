// The autopilot's way through the menu: which level it chooses, how it comes
// back, when it buys, what it reports. The level is played here by a stand-in
// that calls the level manager's own boarding and delivery steps, so these
// cases are about the menu side and take no driving.

#include "adapter/autopilot.hpp"
#include "game/level/game_manager.hpp"
#include "game/level/game_manager_record.hpp"
#include "game/menu/level_targets.hpp"
#include "game/state/game_stats.hpp"
#include "game/state/settings_keys.hpp"
#include "host/autopilot_run.hpp"
#include "host/startup.hpp"
#include "platform/ride_driver.hpp"
#include "sim/values.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tav::host {
namespace {

using sim::json;

// Boards and delivers a passenger every few frames through the level
// manager's own steps, until a result shows: a ride that takes no driving.
class TeleportRide final : public RideDriver {
public:
  enum class Plays { to_win, first_to_fail, nothing };
  /// `first_to_fail` fails the first level (earnings below zero), `nothing` never ends one.
  explicit TeleportRide(Plays plays = Plays::to_win)
      : fail_next_(plays == Plays::first_to_fail), idle_(plays == Plays::nothing) {}

  std::string choose(Process& /*process*/, std::string_view /*mode*/, std::int32_t /*number*/) override {
    return "the stand-in plays only levels chosen in the menu";
  }
  void take_over() override {
    frames_ = 0;
    aboard_ = false;
    finished_ = false;
  }
  void before_frame(Process& process) override {
    game::game_manager* manager = process.globals().get<game::game_manager_record>().Static.get();
    if (finished_ || idle_ || manager == nullptr || ++frames_ % 5 != 0) {
      return;
    }
    auto& stats = process.globals().get<game::game_stats_record>();
    if (fail_next_) {
      fail_next_ = false;
      stats.current_earning = -5;
      manager->cancel();
    } else if (aboard_) {
      manager->get_rew();
    } else {
      manager->get_tar();
    }
    aboard_ = !aboard_;
  }
  void after_frame(Process& process, std::vector<RideEvent>& events) override {
    const auto& stats = process.globals().get<game::game_stats_record>();
    if (stats.seats_equiped > aboard_before_) {
      events.push_back({"boarding", frames_, 0.0, {{"aboard", stats.seats_equiped}}, {}});
    }
    if (stats.current_drops > drops_before_) {
      events.push_back({"delivery", frames_, 0.0, {{"fare", stats.current_earning - earned_before_}}, {}});
    }
    aboard_before_ = stats.seats_equiped;
    drops_before_ = stats.current_drops;
    earned_before_ = stats.current_earning;
    const World& world = process.world();
    for (const char* panel : {"hud/game_com", "hud/game_fail"}) {
      const Object* shown = world.find(panel);
      if (!finished_ && shown != nullptr && shown->active_in_hierarchy()) {
        finished_ = true;
        const char* result = std::string_view(panel) == "hud/game_com" ? "complete" : "failed";
        events.push_back({"result", frames_, 0.0, {}, {{"result", result}}});
      }
    }
  }
  [[nodiscard]] bool finished() const override { return finished_; }
  [[nodiscard]] RideEvent summary(Process& /*process*/) const override {
    return {"summary", frames_, 0.0, {}, {}};
  }

private:
  bool fail_next_;
  bool idle_;
  std::uint64_t frames_ = 0;
  bool aboard_ = false;
  bool finished_ = false;
  std::int32_t aboard_before_ = 0;
  std::int32_t drops_before_ = 0;
  std::int32_t earned_before_ = 0;
};

// The autopilot's lines for `options` on a memory store, its levels played by
// a TeleportRide; the run must pass.
std::string teleported_run(HostOptions options) {
  options.memory_store = true;
  std::ostringstream out;
  std::ostringstream err;
  TeleportRide ride;
  EXPECT_EQ(run_autopilot(options, out, err, &ride), exit_passed) << err.str();
  return out.str();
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
Played play(sim::AutopilotPlan plan, RideDriver* ride, const std::function<void(Store&)>& prepare = {}) {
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
  TeleportRide ride;
  const Played played = play({sim::AutopilotMode::career, 3}, &ride);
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
  // Each level's record, from the level's own ledger, after its result.
  const std::vector<json> records = played.of("level");
  ASSERT_EQ(records.size(), 3U);
  int deliveries = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i]["level"], i + 1);
    EXPECT_EQ(records[i]["result"], "complete");
    EXPECT_EQ(records[i]["won"], true);
    EXPECT_GT(records[i]["stars_gained"].get<int>(), 0);
    EXPECT_EQ(records[i]["boardings"], records[i]["deliveries"]);
    deliveries += records[i]["deliveries"].get<int>();
  }
  EXPECT_EQ(played.summary["deliveries"], deliveries);
  EXPECT_EQ(records.back()["cash"], played.summary["cash"]);
}

TEST(Autopilot, ChallengeLevelsOpenWithTheRankTheyRaise) {
  TeleportRide ride;
  const Played played = play({sim::AutopilotMode::challenge, 3}, &ride);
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
  TeleportRide ride(TeleportRide::Plays::first_to_fail);
  const Played played = play({sim::AutopilotMode::career, 2}, &ride);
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
  // Vehicle 4 is shown (the store was left browsing): the autopilot goes back to one it owns.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TeleportRide ride;
    const Played played = play({sim::AutopilotMode::challenge, 1}, &ride, [&](Store& store) {
      first_run_then(store, [&](Store& s) {
        write(s, game::keys::player_cash, c.cash);
        write(s, game::keys::player_license, c.rank);
        write(s, game::keys::player_auto, 4);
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
  TeleportRide ride;
  const Played played = play({sim::AutopilotMode::career, 5}, &ride, [](Store& store) {
    first_run_then(store, [](Store& s) {
      write(s, game::keys::career_level, 10);
      write(s, game::keys::player_stars, 93);
    });
  });
  EXPECT_FALSE(played.summary.contains("error")) << played.summary.dump();
  EXPECT_EQ(played.chosen_levels(), (std::vector<int>{10}));
  EXPECT_EQ(played.summary["levels_won"], 1);
  EXPECT_EQ(played.summary["finished"], true);
}

// A career finished before the run opens level 10 only as a replay, which
// never completes: the autopilot plays its deliveries, leaves through the
// pause panel and calls it a replay, neither won nor lost; then the mode is done.
TEST(Autopilot, AFinishedCareerIsReplayedToItsDeliveriesAndLeftThroughThePausePanel) {
  TeleportRide ride;
  const Played played = play({sim::AutopilotMode::career, 5}, &ride, [](Store& store) {
    first_run_then(store, [](Store& s) {
      write(s, game::keys::career_level, 11);
      write(s, game::keys::player_stars, 100);
    });
  });
  EXPECT_FALSE(played.summary.contains("error")) << played.summary.dump();
  EXPECT_EQ(played.chosen_levels(), (std::vector<int>{10}));
  EXPECT_EQ(played.of("choice").front().value("replay", false), true);
  const std::vector<json> results = played.of("result");
  ASSERT_EQ(results.size(), 1U);
  EXPECT_EQ(results[0]["result"], "replay");
  ASSERT_EQ(played.of("level").size(), 1U);
  EXPECT_EQ(played.of("level").front()["result"], "replay");
  EXPECT_EQ(played.of("level").front()["stars_gained"], 0);
  EXPECT_EQ(results[0]["won"], false);
  EXPECT_EQ(played.summary["replays"], 1);
  EXPECT_EQ(played.summary["levels_won"], 0);
  EXPECT_EQ(played.summary["levels_lost"], 0);
  EXPECT_EQ(played.summary["deliveries"], game::career_replay_deliveries(10));
  EXPECT_EQ(played.summary["finished"], true);
  // Back on the menu through the pause panel, nothing gained.
  EXPECT_EQ(played.events.back()["event"], "scene");
  EXPECT_EQ(played.summary["stars"], 100);
}

TEST(Autopilot, AFreeRideEndsThroughThePausePanel) {
  TeleportRide ride;
  const Played played = play({sim::AutopilotMode::free, 2, 2}, &ride);
  EXPECT_FALSE(played.summary.contains("error")) << played.summary.dump();
  EXPECT_EQ(played.chosen_levels(), (std::vector<int>{0, 0}));
  EXPECT_EQ(played.summary["deliveries"], 4);
  EXPECT_EQ(played.summary["levels_won"], 0);
  EXPECT_TRUE(played.of("result").empty());
}

TEST(Autopilot, ARideWithoutEndStopsTheRunWithTheReasonInTheSummary) {
  TeleportRide stuck(TeleportRide::Plays::nothing);
  HostOptions options;
  options.memory_store = true;
  options.autopilot = sim::AutopilotPlan{sim::AutopilotMode::career, 3};
  options.autopilot->level_seconds = 20.0;
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(run_autopilot(options, out, err, &stuck), exit_failed);
  std::vector<std::string> lines;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  ASSERT_FALSE(lines.empty());
  const json summary = json::parse(lines.back());
  EXPECT_EQ(summary["event"], "summary");
  EXPECT_NE(summary.value("error", std::string()).find("no result after 1200 frames"), std::string::npos);
  EXPECT_NE(err.str().find("no result after 1200 frames"), std::string::npos);
}

// Ads only show or do nothing: every ad filling at once and none at all
// leave the same progress behind.
TEST(Autopilot, ACareerWithEveryAdAndWithNoneEndsTheSame) {
  const auto run = [](AdProfile ads) {
    HostOptions options;
    options.ads = ads;
    options.autopilot = sim::AutopilotPlan{sim::AutopilotMode::career, 3};
    std::string last;
    std::istringstream in(teleported_run(options));
    for (std::string line; std::getline(in, line);) {
      last = line;
    }
    json summary = json::parse(last);
    EXPECT_EQ(summary["levels_won"], 3);
    return json{{"cash", summary["cash"]},
                {"stars", summary["stars"]},
                {"rank", summary["rank"]},
                {"vehicles", summary["vehicles"]},
                {"levels_won", summary["levels_won"]}};
  };
  EXPECT_EQ(run(AdProfile::test), run(AdProfile::off));
}

TEST(Autopilot, TheSameSeedPlaysTheSameRun) {
  const auto run = [](std::uint64_t seed) {
    HostOptions options;
    options.seed = seed;
    options.autopilot = sim::AutopilotPlan{sim::AutopilotMode::career, 2};
    return teleported_run(options);
  };
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7), run(8));
}

} // namespace
} // namespace tav::host

namespace tav::host {
namespace {

// The whole program path with the game's own ride driver: from a fresh
// start, three levels of each mode. Frames of 0.04 s (two or three physics
// steps each) keep it quick; the ride driver still drives them well.
std::vector<json> autopilot_lines(sim::AutopilotMode mode, int levels) {
  HostOptions options;
  options.memory_store = true;
  options.frame_time = 0.04;
  options.autopilot = sim::AutopilotPlan{mode, levels};
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(run_autopilot(options, out, err), exit_passed) << err.str();
  std::vector<json> lines;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) {
    lines.push_back(json::parse(line));
  }
  return lines;
}

std::vector<json> events_of(const std::vector<json>& lines, std::string_view kind) {
  std::vector<json> found;
  for (const json& line : lines) {
    if (line["event"] == kind) {
      found.push_back(line);
    }
  }
  return found;
}

TEST(AutopilotRides, PlaysTheFirstThreeCareerAndChallengeLevels) {
  struct Case {
    sim::AutopilotMode mode;
    int rank;
  };
  for (const Case c : {Case{sim::AutopilotMode::career, 1}, Case{sim::AutopilotMode::challenge, 4}}) {
    SCOPED_TRACE(std::string(sim::autopilot_mode_name(c.mode)));
    const std::vector<json> lines = autopilot_lines(c.mode, 3);
    ASSERT_FALSE(lines.empty());
    const json& summary = lines.back();
    ASSERT_EQ(summary["event"], "summary");
    EXPECT_FALSE(summary.contains("error")) << summary.dump();
    EXPECT_EQ(summary["levels_won"], 3);
    EXPECT_EQ(summary["levels_lost"], 0);
    EXPECT_EQ(summary["rank"], c.rank);
    EXPECT_EQ(summary["vehicles"], json::array({1}));
    for (const char* figure : {"cash", "stars", "game_time", "frames"}) {
      EXPECT_TRUE(summary.contains(figure)) << figure;
    }
    std::vector<int> levels;
    for (const json& result : events_of(lines, "result")) {
      levels.push_back(result["level"]);
      EXPECT_EQ(result["won"], true);
    }
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 3}));
    const auto deliveries = static_cast<int>(events_of(lines, "delivery").size());
    EXPECT_EQ(summary["deliveries"], deliveries);
    EXPECT_GE(deliveries, 3);
    EXPECT_EQ(events_of(lines, "rank_up").size(), static_cast<std::size_t>(c.rank - 1));
  }
}

TEST(AutopilotRides, TheSameSeedDrivesTheSameRide) {
  const std::vector<json> first = autopilot_lines(sim::AutopilotMode::challenge, 1);
  EXPECT_EQ(first, autopilot_lines(sim::AutopilotMode::challenge, 1));
}

} // namespace
} // namespace tav::host
