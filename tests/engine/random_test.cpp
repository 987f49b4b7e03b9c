/*
 * Draws from seeded generators and steps a clock by hand to pin down repeatable sequences,
 * inclusive ranges and the split between real and game time; each test builds its own objects, so
 * they share no state.
 */
#include "platform/random.hpp"
#include "platform/time.hpp"

#include <gtest/gtest.h>

#include <set>

namespace tav {
namespace {

TEST(Random, SameSeedSameSequenceAndRangesInclusive) {
  Random a(42);
  Random b(42);
  Random other(43);
  std::set<int> seen;
  bool differs = false;
  for (int i = 0; i < 2000; ++i) {
    const int x = a.int_between(1, 3);
    EXPECT_EQ(x, b.int_between(1, 3));
    // Once a draw has differed, || stops asking the third generator, so it advances only up to the
    // first mismatch.
    differs = differs || x != other.int_between(1, 3);
    seen.insert(x);
    const float f = a.float_between(0.0F, 1.0F);
    EXPECT_EQ(f, b.float_between(0.0F, 1.0F));
    EXPECT_GE(f, 0.0F);
    EXPECT_LE(f, 1.0F);
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
  EXPECT_TRUE(differs);
  EXPECT_EQ(a.int_between(5, 5), 5);
  EXPECT_EQ(a.int_between(INT32_MIN, INT32_MIN), INT32_MIN);
}

TEST(Clock, TimeScaleIsClampedAndScalesOnlyGameTime) {
  Clock clock(0.5);
  clock.set_time_scale(-3.0F);
  EXPECT_EQ(clock.time_scale(), 0.0F);
  clock.set_time_scale(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(clock.time_scale(), 0.0F);
  clock.set_time_scale(0.001F);
  // Half a second at scale 0.001 adds 0.0005 s of game time, too little for a physics step.
  const int steps = clock.begin_frame();
  EXPECT_EQ(steps, 0);
  EXPECT_DOUBLE_EQ(clock.unscaled_time(), 0.5);
  EXPECT_NEAR(clock.time(), 0.0005, 1e-9);
  clock.set_time_scale(1.0F);
  EXPECT_EQ(clock.begin_frame(), Clock::max_physics_steps_per_frame); // 25 owed, capped
}

} // namespace
} // namespace tav
