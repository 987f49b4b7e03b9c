/*
 * Steps whole processes frame by frame from the opening scene to find when the menu takes over and
 * what the first loading bar leaves behind. The hand-off waits for both a scaled timer and a bar
 * that counts frames, so the frame rate and the time scale decide which comes last. The remaining
 * checks cover the names under which buttons are bound to operations, partly at compile time and
 * partly by pressing a bound button.
 */
#include "content/game_content.hpp"
#include "content/scenes.hpp"
#include "game/common/operation_names.hpp"
#include "game/level/game_manager.hpp"
#include "game/menu/loading.hpp"
#include "game/menu/ui_manager.hpp"
#include "game/menu/ui_manager_record.hpp"
#include "game/opening/onnextleveldone.hpp"
#include "game/state/game_stats.hpp"
#include "platform/process.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tav::game {
namespace {

// scene is the name expected to be active once the given number of frames has run.
struct HandOffCase {
  double frame_time;
  float time_scale;
  int frames; // after the first frame
  const char* scene;
};

class HandOff : public ::testing::TestWithParam<HandOffCase> {};

// The menu follows 8 seconds of scaled time after the opening's first frame,
// but never before the loading bar's 500 counted frames and its completion
// step: at 60 frames a second that is frame 501, and the menu's frame 502.
TEST_P(HandOff, FollowsEightSecondsAndTheFirstLoadingBar) {
  const HandOffCase c = GetParam();
  Process process{std::make_unique<MemoryStore>(), ProcessOptions{1, c.frame_time}};
  content::install(process);
  ASSERT_TRUE(process.scenes().load(content::opening_scene));
  process.frame();
  // Changed only after the first frame, so that frame runs at normal speed in every row.
  process.clock().set_time_scale(c.time_scale);
  for (int i = 0; i < c.frames; ++i) {
    process.frame();
  }
  EXPECT_EQ(process.scenes().active_name(), c.scene);
}

constexpr double fps60 = 1.0 / 60.0;
constexpr double fps30 = 1.0 / 30.0;
// Rows on both sides of a change pin it to one frame. At quarter speed 8 scaled seconds take 32
// real ones, which is 960 frames at 30 a second; the menu is there one frame later.
INSTANTIATE_TEST_SUITE_P(Table, HandOff,
                         ::testing::Values(
                             // 60 frames a second: the bar is the later one.
                             HandOffCase{fps60, 1.0F, 499, "opening"},
                             HandOffCase{fps60, 1.0F, 500, "opening"}, HandOffCase{fps60, 1.0F, 501, "menu"},
                             // 30 frames a second: 8 s are frame 241, the bar is full long before.
                             HandOffCase{fps30, 1.0F, 500, "opening"},
                             HandOffCase{fps30, 0.25F, 960, "opening"},
                             HandOffCase{fps30, 0.25F, 961, "menu"}));

// The full bar and its completion are separate steps: after 499 further frames the label reads
// 100% while is_gameOpen is still false. The next frame sets the flags and the tank, the one after
// brings the menu, and one more lets the menu pass the help flag to its animator.
TEST(HandOff, TheFirstLoadingBarFillsTheTankAndCallsForHelp) {
  Process process{std::make_unique<MemoryStore>()};
  content::install(process);
  ASSERT_TRUE(process.scenes().load(content::opening_scene));
  process.frame();
  for (int i = 0; i < 499; ++i) {
    process.frame();
  }
  const auto* label = process.world().find("loading_screen/loading_text")->get<Text>();
  EXPECT_EQ(label->text, "100%");
  EXPECT_FALSE(process.globals().get<loading_record>().is_gameOpen);
  process.frame(); // the completion step
  EXPECT_TRUE(process.globals().get<loading_record>().is_gameOpen);
  EXPECT_EQ(process.globals().get<game_stats_record>().current_gas, 1.0F);
  EXPECT_TRUE(process.globals().get<ui_manager_record>().is_help);
  process.frame();
  ASSERT_EQ(process.scenes().active_name(), "menu");
  process.frame();
  EXPECT_TRUE(process.world().find("main_ui/helped")->get<Animator>()->get_bool("help"));
}

// Checked while compiling, so renaming or unlisting one of these operations breaks the build, not
// just a test.
static_assert(operation_name<&onnextleveldone::ShowNextLevel> == "ShowNextLevel");
static_assert(operation_name<&game_manager::set_mode> == "set_mode",
              "found among operations of other shapes");
static_assert(operation_name<&ui_manager::play_main> == "play_main" &&
                  operation_name<&ui_manager::ddd> == "ddd",
              "found among many operations of the same shape");

TEST(OperationNames, BindAButtonToTheListedOperation) {
  Process process{std::make_unique<MemoryStore>()};
  content::install(process);
  ASSERT_TRUE(process.scenes().load(content::opening_scene));
  process.frame();
  auto* hand_off = process.world().find_first<onnextleveldone>();
  ASSERT_NE(hand_off, nullptr);
  auto& button = process.world().create("skip").add<Button>();
  // Binding stores the operation's name along with the target, which is what the next check reads.
  button.on_click = bind_operation<&onnextleveldone::ShowNextLevel>(*hand_off);
  EXPECT_EQ(button.on_click.operation, "ShowNextLevel");
  process.frame();
  // Only two frames have run, far short of the timer and the bar, so the menu can only come from
  // this press.
  ASSERT_TRUE(button.press());
  process.frame();
  EXPECT_EQ(process.scenes().active_name(), "menu");
}

} // namespace
} // namespace tav::game
