// A full-screen ad in the window or the browser is the game sent to the
// background, as on a phone: the level behind it stands still on its pause
// panel, and closing the ad leaves it there for the player to resume.

#include "adapter/game_session.hpp"
#include "host/full_screen_ads.hpp"
#include "host/startup.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

namespace tav::host {
namespace {

using nlohmann::json;

class FullScreenAds : public ::testing::Test {
protected:
  FullScreenAds() : process(start_game(options())), away(headless), session(*process, away) {}

  static HostOptions options() {
    HostOptions o;
    o.memory_store = true;
    return o;
  }
  json say(const std::string& line) {
    const auto answer = session.handle(line);
    EXPECT_TRUE(answer.has_value()) << line;
    json parsed = json::parse(answer.value_or("{}"));
    EXPECT_TRUE(parsed.value("ok", false)) << line << ": " << parsed.dump();
    return parsed;
  }
  std::string clock_label() {
    return say("object hud/timer/m_time")["object"]["Text"]["text"].get<std::string>();
  }
  bool paused_panel() {
    return say("object hud/panel_handler/game_paused")["object"]["active_self"].get<bool>();
  }
  bool in_background() { return say("state")["background"].get<bool>(); }
  float time_scale() { return say("state")["time_scale"].get<float>(); }

  std::unique_ptr<Process> process;
  sim::HeadlessFrames headless;
  AdsAwayFrames away;
  sim::GameSession session;
};

TEST_F(FullScreenAds, AnAdOverALevelPausesItAndTheClockReadsTheSameAfter) {
  for (const char* line :
       {"ad fill admob interstitial always", "start", "until state scene_name == menu", "ad close",
        "frames 2", "store set string main_mode challenge", "store set int p_lvl_ch 1",
        "global set ui_manager.ttv 260", "load level", "run 2"}) {
    say(line);
  }
  ASSERT_FALSE(paused_panel());
  const std::string before = clock_label();
  // An interstitial, loaded on demand and shown over the running level.
  say("call AdsManager AdsManager ShowInterstitail");
  say("frames 3");
  ASSERT_TRUE(say("ad")["ad"]["showing"].is_object()) << "no interstitial shows";
  EXPECT_TRUE(in_background());
  EXPECT_TRUE(paused_panel());
  EXPECT_FLOAT_EQ(time_scale(), 0.0001F);
  say("run 11");
  EXPECT_EQ(clock_label(), before);
  say("ad close");
  say("frames 2");
  EXPECT_FALSE(in_background());
  EXPECT_TRUE(paused_panel()) << "the player resumes through the pause panel";
  EXPECT_EQ(clock_label(), before);
  say("press hud/panel_handler/game_paused/resume");
  say("run 2");
  EXPECT_NE(clock_label(), before) << "resumed, the clock runs again";
}

} // namespace
} // namespace tav::host

namespace tav::host {
namespace {

// The opening's interstitial still shows when the level is loaded: the level
// opens behind it on its pause panel instead of running for as long as it shows.
TEST_F(FullScreenAds, ALevelLoadedBehindAnAdOpensPaused) {
  for (const char* line : {"ad fill admob interstitial always", "start", "until state scene_name == menu",
                           "store set string main_mode challenge", "store set int p_lvl_ch 1",
                           "global set ui_manager.ttv 260", "load level", "run 11"}) {
    say(line);
  }
  ASSERT_TRUE(say("ad")["ad"]["showing"].is_object()) << "the opening's interstitial was closed";
  EXPECT_TRUE(paused_panel());
  EXPECT_EQ(clock_label(), "259");
}

} // namespace
} // namespace tav::host
