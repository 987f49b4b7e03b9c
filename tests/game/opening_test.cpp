#include "content/game_content.hpp"
#include "content/scenes.hpp"
#include "game/common/operation_names.hpp"
#include "game/level/game_manager.hpp"
#include "game/opening/onnextleveldone.hpp"
#include "platform/process.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tav::game {
namespace {

struct HandOffCase {
  float time_scale;
  double played_seconds; // unscaled, after the first frame
  const char* scene;
};

class HandOff : public ::testing::TestWithParam<HandOffCase> {};

// The menu follows 8 seconds of scaled time after the opening's first frame.
TEST_P(HandOff, FollowsEightSecondsOfScaledTime) {
  const HandOffCase c = GetParam();
  Process process{std::make_unique<MemoryStore>()};
  content::install(process);
  ASSERT_TRUE(process.scenes().load(content::opening_scene));
  process.frame(); // the hand-off is scheduled
  process.clock().set_time_scale(c.time_scale);
  const double start = process.clock().unscaled_time();
  while (process.clock().unscaled_time() - start < c.played_seconds) {
    process.frame();
  }
  EXPECT_EQ(process.scenes().active_name(), c.scene);
}

INSTANTIATE_TEST_SUITE_P(Table, HandOff,
                         ::testing::Values(HandOffCase{1.0F, 7.9, "opening"}, HandOffCase{1.0F, 8.1, "menu"},
                                           HandOffCase{0.5F, 10.0, "opening"},
                                           HandOffCase{0.5F, 16.2, "menu"}));

static_assert(operation_name<&onnextleveldone::ShowNextLevel> == "ShowNextLevel");
static_assert(operation_name<&game_manager::set_mode> == "set_mode",
              "found among operations of other shapes");

TEST(OperationNames, BindAButtonToTheListedOperation) {
  Process process{std::make_unique<MemoryStore>()};
  content::install(process);
  ASSERT_TRUE(process.scenes().load(content::opening_scene));
  process.frame();
  auto* hand_off = process.world().find_first<onnextleveldone>();
  ASSERT_NE(hand_off, nullptr);
  auto& button = process.world().create("skip").add<Button>();
  button.on_click = bind_operation<&onnextleveldone::ShowNextLevel>(*hand_off);
  EXPECT_EQ(button.on_click.operation, "ShowNextLevel");
  process.frame();
  ASSERT_TRUE(button.press());
  process.frame();
  EXPECT_EQ(process.scenes().active_name(), "menu");
}

} // namespace
} // namespace tav::game
