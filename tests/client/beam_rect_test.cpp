// Where on the screen a headlight can light: every point its cone lights,
// in front of the eye and no lower than the lowest thing drawn, shows within
// the rectangle, and the rectangle leaves out what the beam cannot reach.

#include "client/beam_rect.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace tav::client {
namespace {

// The taxi's view: the eye behind and above it, looking along +z.
const ScreenView view{glm::perspectiveLH_NO(glm::radians(60.0F), 16.0F / 9.0F, 0.3F, 900.0F) *
                          glm::lookAtLH(Vec3{0, 3, -6}, Vec3{0, 1, 10}, Vec3{0, 1, 0}),
                      1280, 720};
const Vec3 ahead = glm::normalize(Vec3{0.0F, -0.16F, 1.0F});

/// What the lit fragment shader lights: within the range and inside the cone.
bool lit_by(const SceneLight& light, Vec3 p) {
  const Vec3 d = p - light.at;
  const float length = glm::length(d);
  return length < light.range && length > 1e-3F && glm::dot(d, light.direction) / length > light.cone;
}

/// The pixel `p` shows at, if it is in front of the eye and on the screen.
bool on_screen(Vec3 p, float& x, float& y) {
  const glm::vec4 c = view.view_projection * glm::vec4(p, 1.0F);
  if (c.z + c.w <= 0.0F || std::abs(c.x) > c.w || std::abs(c.y) > c.w) {
    return false;
  }
  x = (c.x / c.w * 0.5F + 0.5F) * static_cast<float>(view.width);
  y = (c.y / c.w * 0.5F + 0.5F) * static_cast<float>(view.height);
  return true;
}

bool inside(const ScreenRect& r, float x, float y) {
  return x >= static_cast<float>(r.x0) && x <= static_cast<float>(r.x1) && y >= static_cast<float>(r.y0) &&
         y <= static_cast<float>(r.y1);
}

TEST(BeamRect, HoldsEveryPixelTheBeamLights) {
  struct Case {
    const char* what;
    SceneLight light;
    bool seen;
  };
  const Color white_beam{3.0F, 2.8F, 2.3F, 1.0F};
  for (const Case& c : {
           Case{"the taxi's own", {{0, 0.7F, 1}, ahead, white_beam, 30.0F, 0.85F}, true},
           Case{"a car coming", {{3, 0.7F, 40}, -ahead, white_beam, 30.0F, 0.85F}, true},
           Case{"a car across", {{-20, 0.7F, 15}, {1, 0, 0}, white_beam, 30.0F, 0.85F}, true},
           Case{"from behind the eye", {{0, 0.7F, -10}, ahead, white_beam, 30.0F, 0.85F}, true},
           Case{"a wide lamp", {{4, 6, 12}, {0, -1, 0}, white_beam, 16.0F, -0.2F}, true},
           Case{"driving away behind", {{0, 0.7F, -12}, -ahead, white_beam, 30.0F, 0.85F}, false},
           Case{"under the ground", {{0, -40, 20}, ahead, white_beam, 30.0F, 0.85F}, false},
       }) {
    const float lowest = -0.5F;
    const ScreenRect rect = lit_rect(c.light, lowest, view);
    EXPECT_EQ(!rect.empty(), c.seen) << c.what;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> around(-1.0F, 1.0F);
    int checked = 0;
    for (int k = 0; k < 20000; ++k) {
      const Vec3 p = c.light.at + c.light.range * Vec3{around(random), around(random), around(random)};
      float x = 0.0F;
      float y = 0.0F;
      if (p.y < lowest || !lit_by(c.light, p) || !on_screen(p, x, y)) {
        continue;
      }
      ++checked;
      ASSERT_TRUE(inside(rect, x, y))
          << c.what << ": (" << p.x << ", " << p.y << ", " << p.z << ") at " << x << ", " << y;
    }
    EXPECT_EQ(checked > 0, c.seen) << c.what;
  }
}

TEST(BeamRect, LeavesOutWhatTheBeamCannotReach) {
  // The taxi's beam lights the road ahead of it, not the road under the eye nor the sky's top.
  const SceneLight taxi{{0, 0.7F, 1}, ahead, white, 30.0F, 0.85F};
  const ScreenRect rect = lit_rect(taxi, -0.5F, view);
  float x = 0.0F;
  float y = 0.0F;
  ASSERT_TRUE(on_screen({0, 0, -2}, x, y));
  EXPECT_FALSE(inside(rect, x, y)) << "the road between the eye and the taxi";
  EXPECT_LT(rect.y1, view.height);
  EXPECT_GT(rect.y0, 0);
  EXPECT_LT((rect.x1 - rect.x0) * (rect.y1 - rect.y0), view.width * view.height / 2);
}

TEST(BeamRect, ABoxShowsWithinItsRectangleAndNotBehindTheEye) {
  Bounds box;
  box.add({-2, 0, 10});
  box.add({3, 4, 14});
  const ScreenRect rect = box_rect(box, view);
  for (const Vec3 p : {box.min, box.max, Vec3{-2, 4, 10}, Vec3{3, 0, 14}, Vec3{0.5F, 2, 12}}) {
    float x = 0.0F;
    float y = 0.0F;
    ASSERT_TRUE(on_screen(p, x, y));
    EXPECT_TRUE(inside(rect, x, y));
  }
  Bounds behind;
  behind.add({-2, 0, -20});
  behind.add({3, 4, -14});
  EXPECT_TRUE(box_rect(behind, view).empty());
  EXPECT_TRUE(box_rect(Bounds{}, view).empty());
  // What lies in both rectangles.
  EXPECT_EQ((ScreenRect{0, 0, 10, 10}.met({5, 5, 20, 20})), (ScreenRect{5, 5, 10, 10}));
  EXPECT_TRUE((ScreenRect{0, 0, 10, 10}.met({10, 0, 20, 10})).empty());
}

} // namespace
} // namespace tav::client
