// Where a canvas rect lands on a screen by its anchor: the one placement the
// painter and every hit test read.

#include "platform/object.hpp"
#include "platform/process.hpp"
#include "platform/ui.hpp"
#include "tests/engine/probe.hpp"

#include <gtest/gtest.h>

namespace tav {
namespace {

void expect_rect(const UiRect& got, const UiRect& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 0.01F) << what;
  EXPECT_NEAR(got.y, want.y, 0.01F) << what;
  EXPECT_NEAR(got.w, want.w, 0.01F) << what;
  EXPECT_NEAR(got.h, want.h, 0.01F) << what;
}

TEST(Placement, ARectHoldsToItsAnchorAndScalesByTheScreensHeight) {
  // A 100x50 rect 20 px in from the canvas's top right corner.
  constexpr UiRect corner{1160.0F, 20.0F, 100.0F, 50.0F};
  struct Case {
    Vec2 screen;
    Anchor anchor;
    UiRect want;
  };
  for (const Case& c : {
           // The canvas's own size: every anchor leaves the rect where it is.
           Case{{1280, 720}, Anchor::top_right, corner},
           Case{{1280, 720}, Anchor::centre, corner},
           Case{{1280, 720}, Anchor::bottom_left, corner},
           Case{{1280, 720}, Anchor::fill, corner},
           // Twice the height and a 21:9 width: twice the size, 40 px in from the corner.
           Case{{3440, 1440}, Anchor::top_right, {3440 - 240, 40, 200, 100}},
           Case{{3440, 1440}, Anchor::right, {3440 - 240, 40, 200, 100}},
           // Held to the left it keeps its distance from the left edge.
           Case{{3440, 1440}, Anchor::top_left, {2320, 40, 200, 100}},
           // Centred: as far from the middle as on the canvas.
           Case{{3440, 1440}, Anchor::centre, {1720 + 1040, 40, 200, 100}},
           // 4:3 at 768 lines: 768 / 720 each way.
           Case{{1024, 768},
                Anchor::top_right,
                {1024 - 120 * 16.0F / 15, 20 * 16.0F / 15, 1600.0F / 15, 800.0F / 15}},
           // Narrower than 4:3 (a portrait screen): the width sets the scale, 600 / 960.
           Case{{600, 1000}, Anchor::top_right, {600 - 75, 12.5F, 62.5F, 31.25F}},
           Case{{600, 1000}, Anchor::bottom_right, {600 - 75, 1000 - 700 * 0.625F, 62.5F, 31.25F}},
           // A backdrop's edges keep their distances from the screen's.
           Case{{2560, 1080},
                Anchor::fill,
                {1160 * 1.5F, 30, 2560 - 20 * 1.5F - 1160 * 1.5F, 1080 - 650 * 1.5F - 30}},
       }) {
    const std::string what = std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y) + " " +
                             std::string(EnumNames<Anchor>::names.at(static_cast<std::size_t>(c.anchor)));
    expect_rect(place(corner, c.anchor, c.screen), c.want, what);
  }
  // A screen of no size keeps the canvas as it is.
  expect_rect(place(corner, Anchor::top_right, {0, 0}), corner, "no screen");
}

TEST(Placement, AWidgetHoldsToItsNearestAncestorsAnchorAndABackdropStretchesAlone) {
  auto process = testing::fresh_process();
  World& world = process->world();
  Object& root = world.create("root");
  Object& group = world.create("group", &root);
  Object& widget = world.create("widget", &group);
  EXPECT_EQ(anchor_of(widget), Anchor::centre) << "none declared";
  root.add<Look>().anchor = Anchor::bottom_left;
  EXPECT_EQ(anchor_of(widget), Anchor::bottom_left);
  group.add<Look>().anchor = Anchor::top_right;
  EXPECT_EQ(anchor_of(widget), Anchor::top_right) << "the nearest wins";
  widget.add<Look>();
  EXPECT_EQ(anchor_of(widget), Anchor::top_right) << "a look without an anchor inherits";
  group.get<Look>()->anchor = Anchor::fill;
  EXPECT_EQ(anchor_of(group), Anchor::fill);
  EXPECT_EQ(anchor_of(widget), Anchor::centre) << "what stands on a backdrop keeps its shape";
}

} // namespace
} // namespace tav
