// Starting straight in a level: the words of --level, and the one start that
// the menu's level choice, the simulator and the desktop client share.

#include "content/game_content.hpp"
#include "game/menu/ui_manager_record.hpp"
#include "game/state/game_stats.hpp"
#include "game/state/settings_keys.hpp"
#include "host/level_start.hpp"
#include "tests/engine/probe.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace tav::host {
namespace {

TEST(LevelChoice, ParsesTheWordsOfTheOption) {
  using Words = std::vector<std::string>;
  const auto ok = [](const Words& words) {
    return std::holds_alternative<LevelChoice>(parse_level_choice(words));
  };
  EXPECT_TRUE(ok({"free"}));
  EXPECT_TRUE(ok({"career", "3"}));
  EXPECT_TRUE(ok({"challenge", "12"}));
  // One argument, as --help writes it, or one word each.
  EXPECT_TRUE(ok({"challenge 1"}));
  EXPECT_TRUE(ok({" career  2 "}));
  struct Bad {
    Words words;
    std::string_view says;
  };
  for (const Bad& bad :
       {Bad{{}, "free, career N or challenge N"}, Bad{{"race"}, "free, career N or challenge N"},
        Bad{{"free", "2"}, "takes no level number"}, Bad{{"career"}, "needs a level number"},
        Bad{{"challenge", "0"}, "not '0'"}, Bad{{"career", "3x"}, "not '3x'"},
        Bad{{"career", "-1"}, "not '-1'"}, Bad{{"career 1 2"}, "needs a level number"},
        Bad{{"  "}, "free, career N or challenge N"}}) {
    const auto parsed = parse_level_choice(bad.words);
    const auto* problem = std::get_if<std::string>(&parsed);
    ASSERT_NE(problem, nullptr);
    EXPECT_NE(problem->find(bad.says), std::string::npos) << *problem;
  }
  const auto career = std::get<LevelChoice>(parse_level_choice({"career", "4"}));
  EXPECT_EQ(career.mode, game::GameMode::career);
  EXPECT_EQ(career.number, 4);
  const auto challenge = std::get<LevelChoice>(parse_level_choice({"challenge 7"}));
  EXPECT_EQ(challenge.mode, game::GameMode::challenge);
  EXPECT_EQ(challenge.number, 7);
}

TEST(LevelChoice, SetsTheChoiceAsTheMenuDoesAndLoadsTheLevel) {
  const auto process = testing::fresh_process();
  content::install(*process);
  ASSERT_TRUE(start_level(*process, {game::GameMode::challenge, 3}));
  process->frame();
  EXPECT_EQ(process->scenes().active_name(), "level");
  EXPECT_EQ(read(process->store(), game::keys::main_mode), game::GameMode::challenge);
  EXPECT_EQ(read(process->store(), game::keys::p_lvl_ch), 3);
  // The first run's values are there, as after the menu.
  EXPECT_EQ(read(process->store(), game::keys::player_cash), 100);
  EXPECT_FLOAT_EQ(process->globals().get<game::ui_manager_record>().ttv, 780.0F);
  EXPECT_EQ(process->globals().get<game::game_stats_record>().total_drops, 3);
  EXPECT_EQ(process->world().find("hud/timer")->active_self(), true);

  // A career level plays against its star target, as from the menu: the
  // HUD read "0 / 0" when this start left the targets out.
  process->store().set_int("player_stars", 40);
  ASSERT_TRUE(start_level(*process, {game::GameMode::career, 3}));
  process->frame();
  EXPECT_EQ(read(process->store(), game::keys::p_lvl_ca), 3);
  EXPECT_EQ(process->world().find("hud/stars")->active_self(), true);
  const auto& stats = process->globals().get<game::game_stats_record>();
  EXPECT_EQ(stats.total_stars, 21);
  EXPECT_EQ(stats.current_stars, 21);
  process->frame();
  const auto* counter = process->world().find("hud/stars/m_stars");
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->get<Text>()->text, "21 / 21");
}

} // namespace
} // namespace tav::host
