#include "content/game_content.hpp"
#include "content/scenes.hpp"
#include "game/state/settings_keys.hpp"
#include "platform/process.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tav::game {
namespace {

// What a fresh install holds, in the order the first run writes it.
const std::vector<std::pair<std::string, StoredValue>> fresh_install{
    {"player_cash", 100},   {"player_stars", 0},   {"player_license", 1}, {"player_auto", 1},
    {"status 1", "unlock"}, {"status 2", "lock"},  {"status 3", "lock"},  {"status 4", "lock"},
    {"status 5", "lock"},   {"main_mode", "free"}, {"mode", 1},           {"weather", 1},
    {"t_intensity", 0.5F},  {"sound", "on"},       {"music", "on"},       {"controls", "arrows"},
    {"career_level", 1},    {"p_lvl_ca", 1},       {"p_lvl_ch", 1},       {"onces", "false"},
};

TEST(FirstRun, WritesTheFreshInstallValuesAndNothingElse) {
  MemoryStore store;
  first_time_only(store);
  for (const auto& [key, value] : fresh_install) {
    EXPECT_EQ(store.get(key), value) << key;
  }
  EXPECT_EQ(store.entries().size(), fresh_install.size());
  EXPECT_FALSE(store.has("mmmm"));
  EXPECT_FALSE(store.has("rating-stars"));
}

TEST(FirstRun, WritesInTheListedOrderWithOncesLast) {
  // A start cut short must leave "onces" empty, so it has to come last.
  std::vector<std::string> written;
  for (const SettingKey& row : setting_keys) {
    if (row.first_run.index() != 0) {
      written.emplace_back(row.key);
    }
  }
  std::vector<std::string> expected;
  expected.reserve(fresh_install.size());
  for (const auto& entry : fresh_install) {
    expected.push_back(entry.first);
  }
  EXPECT_EQ(written, expected);
}

TEST(FirstRun, MissingOncesResetsTheListAndLeavesTheOtherKeys) {
  MemoryStore store;
  first_time_only(store);
  store.set_int("player_cash", -40);
  store.set_int("player_license", 9);
  store.set_string("status 3", "unlock");
  store.set_string("main_mode", "challenge");
  store.set_float("t_intensity", 0.9F);
  store.set_string("controls", "tilt");
  store.set_string("mmmm", "true");
  store.set_int("rating-stars", 4);
  store.erase("onces");

  first_time_only(store);

  for (const auto& [key, value] : fresh_install) {
    EXPECT_EQ(store.get(key), value) << key;
  }
  EXPECT_EQ(store.get_string("mmmm"), "true");
  EXPECT_EQ(store.get_int("rating-stars"), 4);
}

TEST(FirstRun, OncesSetWritesNothingEvenWhereKeysAreMissing) {
  MemoryStore store;
  store.set_string("onces", "false");
  store.set_int("player_cash", 7);
  first_time_only(store);
  EXPECT_EQ(store.entries().size(), 2U);
  EXPECT_EQ(store.get_int("player_cash"), 7);
  EXPECT_FALSE(store.has("player_auto"));
}

TEST(FirstRun, TheMenuRunsItWhenItIsCreated) {
  Process process{std::make_unique<MemoryStore>()};
  content::install(process);
  ASSERT_TRUE(process.scenes().load(content::menu_scene));
  process.frame();
  EXPECT_EQ(process.store().get_string("onces"), "false");
  EXPECT_EQ(process.store().get_int("player_cash"), 100);
}

} // namespace
} // namespace tav::game
