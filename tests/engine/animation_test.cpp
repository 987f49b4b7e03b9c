/*
 * Checks clip playback and animator parameters on a small scene that the fixture builds anew for
 * each test. The scene's build function declares the clips and parameters, one frame sets them
 * going, and the fixture then looks up the two components in the world. Tests drive them by name,
 * let frames pass to move clip time, and read the process log to see how wrong names are reported.
 */
#include "platform/animation.hpp"
#include "probe.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace tav::testing {
namespace {

class Animation : public ::testing::Test {
protected:
  Animation() {
    p->scenes().add(0, "figures", [](Process& process) {
      auto& figure = process.world().create("people").add<ClipAnimation>();
      figure.add_clip("walk", 1.0F);
      figure.add_clip("idle", 2.0F);
      // The last argument turns looping off; the two clips above leave it at its default and wrap.
      figure.add_clip("wave", 0.5F, false);
      figure.default_clip = "idle";
      auto& animator = process.world().create("WomanA").add<Animator>();
      animator.add_bool("walk");
      animator.add_integer("turn", 0);
    });
    p->scenes().load(0);
    p->frame();
    clips = p->world().find_first<ClipAnimation>();
    animator = p->world().find_first<Animator>();
  }
  // Adding 0.5 before the cast rounds to the nearest frame, so a product that falls just under a
  // whole number does not lose one: 1.25 s gives 75 frames.
  void seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i) {
      p->frame();
    }
  }
  [[nodiscard]] std::size_t log_lines_starting(const std::string& start) const {
    const auto& lines = p->log().lines();
    return static_cast<std::size_t>(std::count_if(
        lines.begin(), lines.end(), [&](std::string_view l) { return l.starts_with(start); }));
  }
  std::unique_ptr<Process> p = fresh_process();
  ClipAnimation* clips = nullptr;
  Animator* animator = nullptr;
};

TEST_F(Animation, ClipsSwitchByNameAndCountScaledTime) {
  EXPECT_EQ(clips->playing(), "idle") << "the default clip plays from creation";
  seconds(0.5);
  EXPECT_NEAR(clips->time(), 0.5F, 1e-4F);

  ASSERT_TRUE(clips->play("walk"));
  EXPECT_TRUE(clips->is_playing("walk"));
  EXPECT_FALSE(clips->is_playing("idle"));
  EXPECT_FLOAT_EQ(clips->time(), 0.0F) << "a new clip starts at its beginning";
  seconds(1.25);
  // 1.25 s into a clip of 1 s leaves 0.25 s. The next checks build on that value, so a restart or
  // a step of paused time would show.
  EXPECT_NEAR(clips->time(), 0.25F, 1e-4F) << "a looping clip wraps";
  ASSERT_TRUE(clips->play("walk"));
  EXPECT_NEAR(clips->time(), 0.25F, 1e-4F) << "playing the clip that plays goes on undisturbed";

  p->clock().set_time_scale(0.0F);
  seconds(1.0);
  EXPECT_NEAR(clips->time(), 0.25F, 1e-4F) << "paused time pauses the clip";
  p->clock().set_time_scale(1.0F);

  EXPECT_FALSE(clips->play("run"));
  EXPECT_EQ(clips->playing(), "walk") << "an unknown clip changes nothing";
  EXPECT_EQ(log_lines_starting("ClipAnimation: people has no clip \"run\"; \"walk\" goes on"), 1U);

  ASSERT_TRUE(clips->play("wave"));
  seconds(2.0);
  EXPECT_FLOAT_EQ(clips->time(), 0.5F) << "a clip that does not loop holds at its end";

  clips->stop();
  EXPECT_EQ(clips->playing(), "");
  EXPECT_FLOAT_EQ(clips->time(), 0.0F);
}

TEST_F(Animation, AnimatorParametersBySetAndGetOfTheirKind) {
  EXPECT_FALSE(animator->get_bool("walk"));
  EXPECT_TRUE(animator->set_bool("walk", true));
  EXPECT_TRUE(animator->get_bool("walk"));
  for (const std::int32_t turn : {1, -1, 0}) {
    EXPECT_TRUE(animator->set_integer("turn", turn));
    EXPECT_EQ(animator->get_integer("turn"), turn);
  }
  EXPECT_TRUE(animator->get_bool("walk")) << "setting one parameter leaves the others";

  // Names it does not declare with that kind: nothing changes, one log line.
  EXPECT_FALSE(animator->set_integer("walk", 5));
  EXPECT_FALSE(animator->set_bool("turn", true));
  EXPECT_FALSE(animator->set_bool("help", true));
  EXPECT_FALSE(animator->get_bool("help"));
  EXPECT_EQ(animator->get_integer("missing"), 0);
  EXPECT_TRUE(animator->get_bool("walk"));
  EXPECT_EQ(animator->get_integer("turn"), 0);
  EXPECT_EQ(log_lines_starting("Animator: WomanA has no integer parameter \"walk\" to set"), 1U);
  // Five calls above use a wrong name or kind, three setters and two getters, yet the log holds a
  // single line for this animator: the first mistake is reported and the later ones stay silent.
  EXPECT_EQ(log_lines_starting("Animator:"), 1U);
}

} // namespace
} // namespace tav::testing
