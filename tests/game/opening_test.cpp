#include "content/game_content.hpp"
#include "content/scenes.hpp"
#include "platform/process.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace tav::game {
namespace {

TEST(Opening, HandsOverToTheMenuAfterEightSeconds) {
  Process process{std::make_unique<MemoryStore>()};
  content::install(process);
  ASSERT_TRUE(process.scenes().load(content::opening_scene));
  process.frame(); // first frame: the hand-off is scheduled
  const double start = process.clock().time();
  while (process.clock().time() - start < 7.9) {
    process.frame();
  }
  EXPECT_EQ(process.scenes().active_name(), "opening");
  while (process.clock().time() - start < 8.1) {
    process.frame();
  }
  EXPECT_EQ(process.scenes().active_name(), "menu");
}

TEST(Opening, HandOffCountsScaledTime) {
  Process process{std::make_unique<MemoryStore>()};
  content::install(process);
  ASSERT_TRUE(process.scenes().load(content::opening_scene));
  process.frame();
  process.clock().set_time_scale(0.5F);
  for (int i = 0; i < 60 * 10; ++i) { // 10 s of play at half speed is 5 s of game time
    process.frame();
  }
  EXPECT_EQ(process.scenes().active_name(), "opening");
}

} // namespace
} // namespace tav::game
