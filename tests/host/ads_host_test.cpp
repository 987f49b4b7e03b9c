// What the hosts add to the ad networks: the ads file of the data directory,
// the --ads profiles, and the script command that drives the networks.

#include "adapter/game_session.hpp"
#include "host/ads_file.hpp"
#include "host/headless.hpp"
#include "host/startup.hpp"
#include "platform/log.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tav::host {
namespace {

namespace fs = std::filesystem;
using sim::json;

// Checks how ad settings and commands reach a running game from outside. The AdsFile tests write a
// settings file into a directory of their own, then read it back directly with read_ads_file or
// through start_game, which puts the values into the game's ad overrides. The AdCommand tests
// start a game with an in-memory store, pass text lines to GameSession::handle and parse the JSON
// it answers with. State carries over from one line to the next within a session, so the order of
// the commands matters there.
class AdsFile : public ::testing::Test {
protected:
  // The process id keeps test runs at the same time apart, and the test name keeps tests within
  // one run apart. Clearing first removes what a killed run with the same id may have left;
  // remove_all accepts a path that does not exist.
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tavlomir-ads-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // The temporary stream closes at the end of the statement, so the text is on disk before a
  // reader opens the file. A second call replaces the earlier text.
  void write(const std::string& text) { std::ofstream(dir / ads_file_name) << text; }
  fs::path dir;
};

TEST_F(AdsFile, ReadsNamesAndValuesAndTellsABadLineByItsNumberAndSettingOnly) {
  write("# this installation's ids\n\nBannerId = unit/123\n  heyzappid=  pub-9  \nno equals sign secret-77\n"
        "= value-without-name\nca-app-pub-secret-55 = x\nsmallwidth = wide-secret-66\n");
  Log log;
  std::vector<std::string> told;
  log.set_warning_sink([&told](std::string_view line) { told.emplace_back(line); });
  const auto settings = read_ads_file(dir / ads_file_name, log);
  EXPECT_EQ(settings.size(), 2U);
  EXPECT_EQ(settings.at("BannerId"), "unit/123");
  EXPECT_EQ(settings.at("heyzappid"), "pub-9");
  const std::vector<std::string> expected{
      "ads.conf line 5 is not 'name = value'; it is ignored",
      "ads.conf line 6 is not 'name = value'; it is ignored",
      "ads.conf line 7 names no setting this game has; it is ignored",
      "ads.conf line 8: smallwidth is no size from 1 to 10000; it is ignored",
  };
  EXPECT_EQ(told, expected) << "on standard error, through the warning sink";
  // Stops here on a wrong count, since the loop below would pass on an empty log.
  ASSERT_EQ(log.lines().size(), expected.size()) << "and in the game's log";
  for (const std::string_view line : log.lines()) {
    EXPECT_EQ(line.find("secret"), std::string::npos) << line;
  }
}

TEST_F(AdsFile, NoFileIsNoSettingsAndAHugeOneIsRefused) {
  Log log;
  EXPECT_TRUE(read_ads_file(dir / ads_file_name, log).empty());
  EXPECT_TRUE(log.lines().empty());
  // 70 KiB on a single line: refused with one log line, whereas a missing file logs nothing.
  write(std::string(70 * 1024, 'x'));
  EXPECT_TRUE(read_ads_file(dir / ads_file_name, log).empty());
  EXPECT_EQ(log.lines().size(), 1U);
}

TEST_F(AdsFile, TheStartUpTakesItsIdsFromTheDataDirectory) {
  // Must be written before start_game, which reads the file while starting.
  write("AppLovin_sdk_Key = key-from-the-file-0123\n");
  HostOptions options;
  options.data_dir = dir;
  auto process = start_game(options);
  EXPECT_EQ(process->ads().overrides().at("AppLovin_sdk_Key"), "key-from-the-file-0123");
}

TEST(AdProfiles, AreTheThreeWordsOfTheOption) {
  EXPECT_EQ(ad_profile("off"), AdProfile::off);
  EXPECT_EQ(ad_profile("house"), AdProfile::house);
  EXPECT_EQ(ad_profile("test"), AdProfile::test);
  EXPECT_EQ(ad_profile("script"), std::nullopt) << "the headless default has no word";
  EXPECT_EQ(ad_profile("HOUSE"), std::nullopt);
}

struct CommandCase {
  const char* line;
  const char* error; ///< a part of the error, or "" when it succeeds
};

class AdCommand : public ::testing::TestWithParam<CommandCase> {};

TEST_P(AdCommand, AnswersOrSaysWhatIsWrong) {
  const CommandCase c = GetParam();
  HostOptions options;
  options.memory_store = true;
  // A new game for each row, so a fill or latency set by one row cannot affect another.
  auto process = start_game(options);
  sim::HeadlessFrames frames;
  sim::GameSession session(*process, frames);
  const json answer = json::parse(*session.handle(c.line));
  if (std::string(c.error).empty()) {
    EXPECT_TRUE(answer["ok"].get<bool>()) << answer.dump();
  } else {
    // An answer without an error has no string to read below, and get would throw.
    ASSERT_FALSE(answer["ok"].get<bool>()) << answer.dump();
    EXPECT_NE(answer["error"].get<std::string>().find(c.error), std::string::npos) << answer.dump();
  }
}

// The refused values lie on both sides of the ranges: 2 is above 1 and -1 below 0, while nan fails
// every ordered comparison. Heyzap and banner are each valid, but not together. "ad finish" fails
// because nothing has been started, so no ad is up.
INSTANTIATE_TEST_SUITE_P(
    Table, AdCommand,
    ::testing::Values(CommandCase{"ad", ""}, CommandCase{"ad heyzap", ""},
                      CommandCase{"ad fill admob interstitial 0.25", ""},
                      CommandCase{"ad latency applovin rewarded 3", ""},
                      CommandCase{"ad fill admob popup always", "is no kind of ad"},
                      CommandCase{"ad fill facebook banner always", "is no ad network"},
                      CommandCase{"ad fill heyzap banner always", "heyzap has no banner ads"},
                      CommandCase{"ad fill admob banner 2", "a probability from 0 to 1"},
                      CommandCase{"ad fill admob banner nan", "a probability from 0 to 1"},
                      CommandCase{"ad latency admob banner -1", "from 0 to 3600"},
                      CommandCase{"ad finish", "no ad is showing"}, CommandCase{"ad close now", "usage"},
                      CommandCase{"ad fill admob", "usage"}));

TEST(AdCommand, ACardIsClosedOnlyOnceItsCloseButtonShows) {
  HostOptions options;
  options.memory_store = true;
  options.ads = AdProfile::house;
  auto process = start_game(options);
  sim::HeadlessFrames frames;
  sim::GameSession session(*process, frames);
  // The start-up's interstitial (a still ad, closable at once) goes first.
  for (const char* line : {"start", "until ad showing.kind == interstitial", "ad close",
                           "until state scene_name == menu", "run 2", "press main_ui/videooriginalbtn"}) {
    ASSERT_TRUE(json::parse(*session.handle(line))["ok"].get<bool>()) << line;
  }
  json answer = json::parse(*session.handle("ad"));
  // The refusal below relies on this delay: the close comes straight after the press, and only
  // "run 5" lets the 5 seconds pass.
  ASSERT_EQ(answer["ad"]["showing"]["closable_after"], 5.0) << answer.dump();
  answer = json::parse(*session.handle("ad close"));
  // The empty default turns an unexpected success into a failed check instead of an exception.
  EXPECT_NE(answer.value("error", "").find("cannot be closed yet: its close button shows in"),
            std::string::npos)
      << answer.dump();
  EXPECT_FALSE(json::parse(*session.handle("ad"))["ad"]["showing"].is_null()) << "still on screen";
  (void)session.handle("run 5");
  answer = json::parse(*session.handle("ad close"));
  EXPECT_EQ(answer["ad"]["how"], "closed") << answer.dump();
}

TEST(AdCommand, AStillAdCanOnlyBeClosedAndAdsOffRefusesFills) {
  HostOptions options;
  options.memory_store = true;
  options.ads = AdProfile::test;
  auto process = start_game(options);
  sim::HeadlessFrames frames;
  sim::GameSession session(*process, frames);
  (void)session.handle("start");
  (void)session.handle("run 1.2 seconds");
  // The refused finish must leave the ad up, or the close after it would have nothing to end.
  json answer = json::parse(*session.handle("ad finish"));
  EXPECT_NE(answer.value("error", "").find("can only be closed"), std::string::npos) << answer.dump();
  answer = json::parse(*session.handle("ad close"));
  EXPECT_EQ(answer["ad"]["ended"], "admob");

  options.ads = AdProfile::off;
  auto off = start_game(options);
  sim::GameSession off_session(*off, frames);
  // The table's probability rows show that admob and banner are accepted as a pair, so the refusal
  // here comes from the profile.
  answer = json::parse(*off_session.handle("ad fill admob banner always"));
  EXPECT_NE(answer.value("error", "").find("ads are off"), std::string::npos) << answer.dump();
}

} // namespace
} // namespace tav::host
