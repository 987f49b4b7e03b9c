// The client's parts that need no window: the canvas fit, the level choice,
// the frame-time percentiles, the held keys and the widget layer a pointer reaches.

#include "client/canvas.hpp"
#include "client/desktop_services.hpp"
#include "client/frame_times.hpp"
#include "client/held_keys.hpp"
#include "client/level_choice.hpp"
#include "client/widget_hits.hpp"
#include "content/game_content.hpp"
#include "content/scenes.hpp"
#include "game/menu/ui_manager_record.hpp"
#include "game/state/game_stats.hpp"
#include "game/state/settings_keys.hpp"
#include "platform/ui.hpp"
#include "tests/engine/probe.hpp"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

namespace tav::client {
namespace {

TEST(CanvasFit, ScalesToFitAndCentres) {
  struct Case {
    float w, h, scale, x, y;
  };
  for (const Case c :
       {Case{1280, 720, 1.0F, 0, 0}, Case{2560, 1440, 2.0F, 0, 0}, Case{1280, 1000, 1.0F, 0, 140},
        Case{1600, 720, 1.0F, 160, 0}, Case{640, 720, 0.5F, 0, 180}, Case{0, 720, 1.0F, 0, 0}}) {
    const CanvasFit fit = fit_canvas(c.w, c.h);
    EXPECT_FLOAT_EQ(fit.scale, c.scale) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(fit.offset.x, c.x) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(fit.offset.y, c.y) << c.w << "x" << c.h;
  }
  const CanvasFit wide = fit_canvas(1600, 720);
  EXPECT_EQ(wide.to_canvas(wide.to_window({100, 50})), Vec2(100, 50));
  EXPECT_EQ(wide.to_canvas({160, 0}), Vec2(0, 0));
}

TEST(FramePercentiles, NearestRank) {
  std::vector<double> times;
  for (int i = 100; i >= 1; --i) {
    times.push_back(i);
  }
  const FramePercentiles p = percentiles(times);
  EXPECT_EQ(p.p50, 50.0);
  EXPECT_EQ(p.p95, 95.0);
  EXPECT_EQ(p.p99, 99.0);
  EXPECT_EQ(percentiles({7.0}).p99, 7.0);
  EXPECT_EQ(percentiles({}).p50, 0.0);
  EXPECT_EQ(describe({1.0, 2.5, 3.25}, 3), "frames 3  p50 1.00 ms  p95 2.50 ms  p99 3.25 ms");
}

TEST(LevelChoice, ParsesTheWordsOfTheOption) {
  using Words = std::vector<std::string>;
  const auto ok = [](const Words& words) {
    return std::holds_alternative<LevelChoice>(parse_level_choice(words));
  };
  EXPECT_TRUE(ok({"free"}));
  EXPECT_TRUE(ok({"career", "3"}));
  EXPECT_TRUE(ok({"challenge", "12"}));
  struct Bad {
    Words words;
    std::string_view says;
  };
  for (const Bad& bad :
       {Bad{{}, "free, career N or challenge N"}, Bad{{"race"}, "free, career N or challenge N"},
        Bad{{"free", "2"}, "takes no level number"}, Bad{{"career"}, "needs a level number"},
        Bad{{"challenge", "0"}, "not '0'"}, Bad{{"career", "3x"}, "not '3x'"},
        Bad{{"career", "-1"}, "not '-1'"}}) {
    const auto parsed = parse_level_choice(bad.words);
    const auto* problem = std::get_if<std::string>(&parsed);
    ASSERT_NE(problem, nullptr);
    EXPECT_NE(problem->find(bad.says), std::string::npos) << *problem;
  }
  const auto career = std::get<LevelChoice>(parse_level_choice({"career", "4"}));
  EXPECT_EQ(career.mode, game::GameMode::career);
  EXPECT_EQ(career.number, 4);
}

TEST(LevelChoice, SetsTheChoiceAsTheMenuDoesAndLoadsTheLevel) {
  const auto process = testing::fresh_process();
  content::install(*process);
  choose_level(*process, {game::GameMode::challenge, 3});
  process->frame();
  EXPECT_EQ(process->scenes().active_name(), "level");
  EXPECT_EQ(read(process->store(), game::keys::main_mode), game::GameMode::challenge);
  EXPECT_EQ(read(process->store(), game::keys::p_lvl_ch), 3);
  // The first run's values are there, as after the menu.
  EXPECT_EQ(read(process->store(), game::keys::player_cash), 100);
  EXPECT_FLOAT_EQ(process->globals().get<game::ui_manager_record>().ttv, 780.0F);
  EXPECT_EQ(process->globals().get<game::game_stats_record>().total_drops, 3);
  EXPECT_EQ(process->world().find("hud/timer")->active_self(), true);

  choose_level(*process, {game::GameMode::career, 2});
  process->frame();
  EXPECT_EQ(read(process->store(), game::keys::p_lvl_ca), 2);
  EXPECT_EQ(process->world().find("hud/stars")->active_self(), true);
}

TEST(HeldKeys, BecomeTheDrivingAxes) {
  HeldKeys keys;
  EXPECT_TRUE(keys.set(SDLK_LEFT, true));
  EXPECT_TRUE(keys.set(SDLK_w, true));
  EXPECT_TRUE(keys.set(SDLK_SPACE, true));
  EXPECT_FALSE(keys.set(SDLK_q, true));
  Input input;
  keys.apply(input);
  EXPECT_EQ(input.axis(axis_names::horizontal), -1.0F);
  EXPECT_EQ(input.axis(axis_names::vertical), 1.0F);
  EXPECT_EQ(input.axis(axis_names::brake), 1.0F);
  keys.set(SDLK_d, true); // both ways at once: they cancel
  keys.set(SDLK_UP, false);
  keys.set(SDLK_SPACE, false);
  keys.apply(input);
  EXPECT_EQ(input.axis(axis_names::horizontal), 0.0F);
  EXPECT_EQ(input.axis(axis_names::vertical), 0.0F);
  EXPECT_EQ(input.axis(axis_names::brake), 0.0F);
}

class WidgetPointerTest : public ::testing::Test {
protected:
  WidgetPointerTest() {
    World& world = process->world();
    Object& target = world.create("target");
    target.add<testing::Probe>(journal, "probe");
    button = &world.create("button").add<Button>();
    button->rect = {100, 100, 200, 50};
    button->on_click = bind(*target.get<testing::Probe>(), "ping");
    // Drawn later, so on top where they overlap.
    Object& over = world.create("over");
    over.add<Toggle>().rect = {250, 100, 100, 50};
    slider = &world.create("slider").add<Slider>();
    slider->rect = {100, 300, 200, 20};
    slider->min_value = 10.0F;
    slider->max_value = 20.0F;
    process->frame();
    journal.clear();
  }
  std::size_t pings() const {
    return static_cast<std::size_t>(std::count(journal.begin(), journal.end(), "probe:ping"));
  }
  void click(Vec2 down, Vec2 up) {
    pointer.down(process->world(), down);
    pointer.drag(up);
    pointer.up(process->world(), up);
  }

  std::unique_ptr<Process> process = testing::fresh_process();
  testing::Journal journal;
  Button* button = nullptr;
  Slider* slider = nullptr;
  WidgetPointer pointer;
};

TEST_F(WidgetPointerTest, AReleaseOnTheButtonThatTookThePressPressesIt) {
  click({150, 120}, {160, 125});
  EXPECT_EQ(pings(), 1U);
  click({150, 120}, {150, 400}); // dragged off: taken back
  click({50, 50}, {150, 120});   // pressed elsewhere
  EXPECT_EQ(pings(), 1U);
  button->interactable = false;
  click({150, 120}, {150, 120});
  button->interactable = true;
  button->object().set_active(false);
  click({150, 120}, {150, 120});
  EXPECT_EQ(pings(), 1U);
}

TEST_F(WidgetPointerTest, TheTopmostWidgetTakesThePoint) {
  EXPECT_EQ(widget_at(process->world(), {260, 120}), process->world().find("over"));
  click({260, 120}, {260, 120});
  EXPECT_EQ(pings(), 0U);
  EXPECT_TRUE(process->world().find("over")->get<Toggle>()->is_on());
  EXPECT_EQ(widget_at(process->world(), {99, 120}), nullptr);
}

TEST_F(WidgetPointerTest, ASliderFollowsThePointerWithinItsRange) {
  pointer.down(process->world(), {150, 310});
  EXPECT_FLOAT_EQ(slider->value(), 12.5F);
  pointer.drag({500, 310});
  EXPECT_FLOAT_EQ(slider->value(), 20.0F);
  pointer.drag({0, 0});
  EXPECT_FLOAT_EQ(slider->value(), 10.0F);
  pointer.up(process->world(), {0, 0});
  pointer.drag({200, 310}); // released: no longer held
  EXPECT_FLOAT_EQ(slider->value(), 10.0F);
}

} // namespace
} // namespace tav::client

namespace tav::client {
namespace {

TEST(DesktopServices, ShareBecomesANoticeAndOnlyWebAndMailAddressesAreOpened) {
  const auto process = testing::fresh_process();
  content::install(*process);
  DesktopServices services(*process);
  process->scenes().load(content::menu_scene);
  process->frame();
  World& world = process->world();
  for (const char* path : {"main_ui/share", "panel/share/yes"}) {
    Object* object = world.find(path);
    ASSERT_NE(object, nullptr) << path;
    ASSERT_TRUE(object->get<Button>()->press()) << path;
  }
  process->frame();
  ASSERT_EQ(process->android().headless_bridge().shared().size(), 1U);
  const std::string& shared = process->android().headless_bridge().shared().front().text;
  EXPECT_NE(services.notice().find(shared), std::string::npos) << services.notice();
  EXPECT_NE(services.notice().find("Share Via"), std::string::npos) << services.notice();

  // The desktop's opener, not the recording one: it refuses what is not a
  // web or mail address, and says so.
  EXPECT_FALSE(process->android().urls().open("file:///etc/passwd"));
  EXPECT_TRUE(process->android().headless_urls().opened().empty());
  const auto& log = process->log().lines();
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](std::string_view line) {
    return line.find("not opening \"file:///etc/passwd\"") != std::string::npos;
  }));
}

} // namespace
} // namespace tav::client
