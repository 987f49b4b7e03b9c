// The client's parts that need no window: the canvas fit,
// the frame-time percentiles, the held keys and the widget layer a pointer reaches.

#include "client/canvas.hpp"
#include "client/desktop_services.hpp"
#include "client/dynamic_resolution.hpp"
#include "client/frame_times.hpp"
#include "client/held_keys.hpp"
#include "client/pointer_input.hpp"
#include "client/widget_hits.hpp"
#include "client/window.hpp"
#include "content/game_content.hpp"
#include "content/scenes.hpp"
#include "game/menu/ui_manager_record.hpp"
#include "game/state/game_stats.hpp"
#include "game/state/settings_keys.hpp"
#include "platform/ui.hpp"
#include "tests/engine/probe.hpp"

#include <SDL_events.h>
#include <SDL_keycode.h>
#include <SDL_touch.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <limits>

namespace tav::client {
namespace {

// The scale is the smaller of w / 1280 and h / 720, and each offset is half of what is left over.
// For 640x720 that is min(0.5, 1) = 0.5, so the canvas is 360 high and starts at (720 - 360) / 2 =
// 180. A window with no width gets scale 1, as a scale of zero could not be turned back into
// canvas points.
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
  EXPECT_EQ(wide.to_canvas(wide.to_screen({100, 50})), Vec2(100, 50));
  EXPECT_EQ(wide.to_canvas({160, 0}), Vec2(0, 0));
}

TEST(FramePercentiles, NearestRank) {
  // The times go in from longest to shortest, so the right answers depend on percentiles() putting
  // them in order itself. With the values 1 to 100, the rank and the value are the same number. A
  // single time is every percentile, and an empty list gives 0.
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

namespace {
/// `frames` intervals of `ms` each.
void run(DynamicResolution& resolution, int frames, double ms) {
  for (int i = 0; i < frames; ++i) {
    resolution.frame_took(ms);
  }
}
} // namespace

TEST(DynamicResolution, LowersWhileFramesRunLongAndRisesWhenThereIsRoom) {
  // One object goes through all the steps, so each expectation starts from the scale and the
  // timings the previous one left; the order of the lines matters.
  DynamicResolution resolution(1.0F);
  const auto scale_after = [&](int frames, double ms) {
    run(resolution, frames, ms);
    return resolution.scale();
  };
  EXPECT_EQ(scale_after(600, 16.7), 1.0F) << "on budget: full resolution";
  EXPECT_EQ(scale_after(3, 60.0), 1.0F) << "a hitch of a few frames changes nothing";
  EXPECT_EQ(scale_after(30, 16.7), 1.0F);
  EXPECT_LT(scale_after(40, 40.0), 1.0F) << "a slow stretch lowers it";
  EXPECT_EQ(scale_after(600, 40.0), 0.5F) << "never below one scene pixel per two CSS pixels";
  EXPECT_EQ(resolution.canvas_ratio(), 1.0F) << "nor the canvas below one pixel per CSS pixel";
  EXPECT_EQ(scale_after(100, 1000.0), 0.5F) << "hidden-tab gaps are not frames";
  // 60 frames of 16.7 ms are about one second, half of the time for which frames must run well
  // before the scale may rise.
  EXPECT_EQ(scale_after(60, 16.7), 0.5F) << "room is judged over two seconds, not at once";
  EXPECT_EQ(scale_after(2000, 16.7), 1.0F) << "and then it rises back to full";
}

// scale() is relative to the canvas, so the scene's pixels per CSS pixel are scale() *
// canvas_ratio(). With the canvas at 2, a scene at its coarsest of 0.5 has a scale of 0.25; once
// the canvas is down to 1, the same scene has a scale of 0.5.
TEST(DynamicResolution, OnAFineScreenTheSceneGoesCoarserFirstThenTheCanvas) {
  DynamicResolution resolution(3.0F);
  EXPECT_EQ(resolution.canvas_ratio(), DynamicResolution::finest_canvas) << "ratio 3 draws at 2";
  EXPECT_EQ(resolution.scale(), 1.0F);
  // Slow: the scene down to its coarsest while the canvas holds...
  float canvas_when_scene_coarsest = 0.0F;
  // Steps of 10 frames catch the moment the scene first reaches its coarsest, before the canvas
  // has begun to give way. Zero stands for "not reached yet", so running out of rounds fails the
  // expectation below.
  for (int i = 0; i < 200 && canvas_when_scene_coarsest == 0.0F; ++i) {
    run(resolution, 10, 40.0);
    if (resolution.scale() * resolution.canvas_ratio() <= DynamicResolution::coarsest_scene) {
      canvas_when_scene_coarsest = resolution.canvas_ratio();
    }
  }
  EXPECT_EQ(canvas_when_scene_coarsest, 2.0F);
  // ...then the canvas down to one pixel per CSS pixel, the scene held at its coarsest.
  run(resolution, 2000, 40.0);
  EXPECT_EQ(resolution.canvas_ratio(), 1.0F);
  EXPECT_FLOAT_EQ(resolution.scale() * resolution.canvas_ratio(), DynamicResolution::coarsest_scene);
  // Room: the canvas rises first (the scene still at its coarsest), then the scene.
  float scene_when_canvas_finest = 0.0F;
  // A round of 120 frames lasts 2 s, the time over which room is judged, so the scene is read soon
  // after the canvas is back at 2 and before it has risen itself.
  for (int i = 0; i < 200 && scene_when_canvas_finest == 0.0F; ++i) {
    run(resolution, 120, 16.7);
    if (resolution.canvas_ratio() == 2.0F) {
      scene_when_canvas_finest = resolution.scale() * resolution.canvas_ratio();
    }
  }
  EXPECT_FLOAT_EQ(scene_when_canvas_finest, DynamicResolution::coarsest_scene);
  run(resolution, 20000, 16.7);
  EXPECT_EQ(resolution.scale(), 1.0F);
  EXPECT_EQ(resolution.canvas_ratio(), 2.0F);
}

TEST(DynamicResolution, TheScreensRatioBoundsTheCanvas) {
  struct Case {
    float device;
    float finest; ///< the canvas's ratio at first, and the highest
    float coarsest;
  };
  // A ratio of 3 is capped at 2. A ratio of 0.75 is already under the usual floor of 1, so it is
  // both the highest and the lowest. Zero and NaN are no usable ratios and count as 1.
  for (const Case c : {Case{3.0F, 2.0F, 1.0F}, Case{1.5F, 1.5F, 1.0F}, Case{0.75F, 0.75F, 0.75F},
                       Case{0.0F, 1.0F, 1.0F}, Case{std::numeric_limits<float>::quiet_NaN(), 1.0F, 1.0F}}) {
    DynamicResolution resolution(2.0F);
    // Slow frames come first so that the change of screen has a lowered scale and canvas to reset;
    // on a fresh object the two checks after it would prove little.
    run(resolution, 2000, 40.0);
    resolution.set_device_ratio(c.device);
    EXPECT_EQ(resolution.canvas_ratio(), c.finest) << "a new screen starts afresh at " << c.device;
    EXPECT_EQ(resolution.scale(), 1.0F) << c.device;
    run(resolution, 2000, 40.0);
    EXPECT_EQ(resolution.canvas_ratio(), c.coarsest) << c.device;
    EXPECT_LE(resolution.scale(), 1.0F) << c.device;
  }
}

TEST(HeldKeys, BecomeTheDrivingAxes) {
  HeldKeys keys;
  EXPECT_TRUE(keys.set(SDLK_LEFT, true));
  EXPECT_TRUE(keys.set(SDLK_w, true));
  EXPECT_TRUE(keys.set(SDLK_SPACE, true));
  // A key that drives nothing is refused, which tells the caller it was not used up here.
  EXPECT_FALSE(keys.set(SDLK_q, true));
  Input input;
  keys.apply(input);
  EXPECT_EQ(input.axis(axis_names::horizontal), -1.0F);
  EXPECT_EQ(input.axis(axis_names::vertical), 1.0F);
  EXPECT_EQ(input.axis(axis_names::brake), 1.0F);
  keys.set(SDLK_d, true); // both ways at once: they cancel
  // W was the key pressed, yet releasing the up arrow brings the vertical axis to 0: the two keys
  // share one held state, and letting go of either clears it.
  keys.set(SDLK_UP, false);
  keys.set(SDLK_SPACE, false);
  keys.apply(input);
  EXPECT_EQ(input.axis(axis_names::horizontal), 0.0F);
  EXPECT_EQ(input.axis(axis_names::vertical), 0.0F);
  EXPECT_EQ(input.axis(axis_names::brake), 0.0F);
}

TEST(HeldKeys, LightTheOnScreenControlsTheyStandFor) {
  HeldKeys keys;
  keys.set(SDLK_a, true);
  keys.set(SDLK_UP, true);
  EXPECT_EQ(keys.holds(ControlPart::left), 1.0F);
  EXPECT_EQ(keys.holds(ControlPart::gas), 1.0F);
  EXPECT_EQ(keys.holds(ControlPart::right), 0.0F);
  EXPECT_EQ(keys.holds(ControlPart::brake), 0.0F);
  keys.set(SDLK_SPACE, true);
  EXPECT_EQ(keys.holds(ControlPart::brake), 1.0F);
  keys.set(SDLK_SPACE, false);
  // The brake control stands for two keys: it lights for the space bar and, once that is released,
  // for S alone.
  keys.set(SDLK_s, true);
  EXPECT_EQ(keys.holds(ControlPart::brake), 1.0F);
  EXPECT_EQ(keys.holds(ControlPart::other), 0.0F);
}

TEST(WindowSize, SixteenByNineWithinTheShareOfTheDesktop) {
  struct Case {
    WindowSize desktop;
    float share;
    WindowSize expected;
  };
  // The share bounds both sides, and the result is the largest whole multiple of 16x9 inside them.
  // For 1024x768 at 0.8 the width allowed is 819.2, which holds 51 sixteens: 816x459. On the wide
  // 3440x1440 the height decides: 1152 / 9 = 128, so 2048x1152. A desktop of unknown size gets the
  // reference window.
  for (const Case& c : {Case{{1920, 1080}, 0.8F, {1536, 864}}, Case{{1024, 768}, 0.8F, {816, 459}},
                        Case{{1024, 768}, 1.0F, {1024, 576}}, Case{{1280, 720}, 1.0F, {1280, 720}},
                        Case{{0, 0}, 0.8F, reference_window}, Case{{3440, 1440}, 0.8F, {2048, 1152}}}) {
    const WindowSize got = window_size_within(c.desktop, c.share);
    EXPECT_EQ(got, c.expected) << c.desktop.width << "x" << c.desktop.height << " at " << c.share;
    // With no desktop width to compare against, the width is compared with itself, which holds.
    EXPECT_LE(got.width, c.desktop.width > 0 ? c.desktop.width : got.width);
  }
}

// The scene these tests share: a button at x 100..300 and y 100..150, a toggle that covers its
// right end from x 250, and a slider at x 100..300 and y 300..320 running from 10 to 20. A press
// on the button calls "ping" on a probe, which writes to the journal, and pings() counts those
// entries.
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
    // The tests start from an empty journal, without anything written during the first frame.
    journal.clear();
  }
  std::size_t pings() const {
    return static_cast<std::size_t>(std::count(journal.begin(), journal.end(), "probe:ping"));
  }
  // A whole gesture of one pointer: press at `down`, move, release at `up`. Giving two different
  // points tests a press that is dragged elsewhere.
  void click(Vec2 down, Vec2 up) {
    pointer.down(process->world(), down);
    pointer.drag(up);
    pointer.up(process->world(), up);
  }

  std::unique_ptr<Process> process = testing::fresh_process();
  testing::Journal journal;
  // Both components belong to the process's world; the fixture only points at them, so they are
  // valid as long as their objects live.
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
  // Made usable again first, so that the next click can only be refused because the object is
  // inactive.
  button->interactable = true;
  button->object().set_active(false);
  click({150, 120}, {150, 120});
  EXPECT_EQ(pings(), 1U);
}

TEST_F(WidgetPointerTest, OnAnotherScreenAPressLandsWhereTheWidgetsAnchorPlacesIt) {
  // Held to the top right corner of a 4:3 screen at 768 lines: the canvas
  // rect 1000..1200 lands at 1024 - 280 * 16/15 .. 1024 - 80 * 16/15.
  button->rect = {1000, 100, 200, 50};
  button->object().add<Look>().anchor = Anchor::top_right;
  // widget_at is given no screen size, so it has to place widgets by the one set here; the same
  // value goes into placed_rect to work out where the button should be.
  process->input().screen = {1024.0F, 768.0F};
  const UiRect at = placed_rect(button->object(), button->rect, process->input().screen);
  EXPECT_NEAR(at.x, 1024.0F - 280.0F * 16.0F / 15.0F, 0.01F);
  EXPECT_NEAR(at.x + at.w, 1024.0F - 80.0F * 16.0F / 15.0F, 0.01F);
  const Vec2 middle{at.x + at.w / 2, at.y + at.h / 2};
  EXPECT_EQ(widget_at(process->world(), middle), &button->object());
  EXPECT_EQ(widget_at(process->world(), {1100, 125}), nullptr) << "its canvas rect is not where it is drawn";
  click(middle, middle);
  EXPECT_EQ(pings(), 1U);
}

TEST_F(WidgetPointerTest, TheTopmostWidgetTakesThePoint) {
  // x 260 lies on both the button (100..300) and the toggle (250..350). They share a layer, so the
  // one made later wins.
  EXPECT_EQ(widget_at(process->world(), {260, 120}), process->world().find("over"));
  click({260, 120}, {260, 120});
  EXPECT_EQ(pings(), 0U);
  EXPECT_TRUE(process->world().find("over")->get<Toggle>()->is_on());
  EXPECT_EQ(widget_at(process->world(), {99, 120}), nullptr);
}

TEST_F(WidgetPointerTest, AFingerReachesAWidgetDrawnSmallerThanItsTarget) {
  // Two short buttons stacked two pixels apart, and the 20-pixel slider.
  World& world = process->world();
  Object& upper = world.create("upper");
  upper.add<Button>().rect = {400, 100, 60, 20};
  Object& lower = world.create("lower");
  lower.add<Button>().rect = {400, 122, 60, 20};
  struct Case {
    Vec2 at;
    const Object* finger;
    const Object* mouse;
  };
  const Object* none = nullptr;
  // The buttons cover y 100..120 and 122..142. A direct hit beats another widget's reach, and
  // between them the nearer edge wins: 120.5 is 0.5 from the upper and 1.5 from the lower. A
  // finger still reaches 8 pixels past an edge (142 to 150, 320 to 328) but not 13 (100 to 87).
  for (const Case c : {Case{{430, 110}, &upper, &upper},  // on it
                       Case{{430, 125}, &lower, &lower},  // on the lower, within the upper's reach
                       Case{{430, 120.5F}, &upper, none}, // between: the nearer
                       Case{{430, 95}, &upper, none},     // above it, within its reach
                       Case{{430, 150}, &lower, none},    // below it, within its reach
                       Case{{430, 87}, none, none},       // beyond the reach
                       Case{{385, 110}, none, none},      // wide enough: no reach sideways
                       Case{{150, 328}, &slider->object(), none}}) {
    EXPECT_EQ(widget_at(world, c.at, finger_target), c.finger) << c.at.x << "," << c.at.y;
    EXPECT_EQ(widget_at(world, c.at), c.mouse) << c.at.x << "," << c.at.y;
  }
  // A finger's press lands there; the mouse's beside it does not.
  button->rect = {100, 100, 200, 26};
  pointer.down(world, {150, 95}, mouse_pointer);
  pointer.up(world, {150, 95}, mouse_pointer);
  EXPECT_EQ(pings(), 0U);
  // Any pointer other than mouse_pointer is a finger, so the same point 5 pixels above the button,
  // which missed for the mouse, now presses it.
  pointer.down(world, {150, 95}, 3);
  pointer.up(world, {150, 95}, 3);
  EXPECT_EQ(pings(), 1U);
}

TEST_F(WidgetPointerTest, ASliderFollowsThePointerWithinItsRange) {
  pointer.down(process->world(), {150, 310});
  // 50 of the slider's 200 pixels is a quarter of the way, and a quarter of the range 10..20 gives
  // 12.5.
  EXPECT_FLOAT_EQ(slider->value(), 12.5F);
  pointer.drag({500, 310});
  EXPECT_FLOAT_EQ(slider->value(), 20.0F);
  // Once held, the slider follows x alone: a pointer far above it still moves it, and positions
  // past either end stop at that end's value.
  pointer.drag({0, 0});
  EXPECT_FLOAT_EQ(slider->value(), 10.0F);
  pointer.up(process->world(), {0, 0});
  pointer.drag({200, 310}); // released: no longer held
  EXPECT_FLOAT_EQ(slider->value(), 10.0F);
}

TEST_F(WidgetPointerTest, EachPointerHoldsWhatItWentDownOn) {
  World& world = process->world();
  // Finger 0 holds the slider; finger 1 presses the button meanwhile and the
  // mouse presses elsewhere: none of them moves or lets go of another's widget.
  pointer.down(world, {150, 310}, 0);
  pointer.down(world, {150, 120}, 1);
  pointer.down(world, {50, 50}, mouse_pointer);
  // This drag runs along the slider's own row. If pointers were mixed up it would push the slider
  // to its end at 20, so the 12.5 checked below shows that finger 1 holds only the button.
  pointer.drag({300, 310}, 1);
  pointer.drag({500, 500}, mouse_pointer);
  EXPECT_FLOAT_EQ(slider->value(), 12.5F);
  pointer.up(world, {150, 120}, 1);
  EXPECT_EQ(pings(), 1U);
  pointer.up(world, {150, 120}, mouse_pointer); // went down elsewhere: no press
  EXPECT_EQ(pings(), 1U);
  // Finger 0 still holds the slider after the others have come and gone: 150 of 200 pixels is
  // 0.75, so the value is 17.5.
  pointer.drag({250, 310}, 0);
  EXPECT_FLOAT_EQ(slider->value(), 17.5F);
  pointer.up(world, {250, 310}, 0);
  pointer.up(world, {150, 120}, 1); // already up: nothing
  pointer.drag({100, 310}, 0);
  EXPECT_FLOAT_EQ(slider->value(), 17.5F);
  EXPECT_EQ(pings(), 1U);
}

TEST_F(WidgetPointerTest, TheWindowsFingersArePointersAndSdlsMouseCopyOfOneIsNot) {
  PointerInput input;
  const Vec2 screen = process->input().screen;
  // SDL gives finger positions as fractions of the window from 0 to 1, so the pixel position is
  // divided by the screen's size here.
  const auto finger = [&](Uint32 type, SDL_FingerID id, Vec2 at, SDL_TouchID device = 1) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = device;
    event.tfinger.fingerId = id;
    event.tfinger.x = at.x / screen.x;
    event.tfinger.y = at.y / screen.y;
    input.handle(event, *process);
  };
  const auto copy = [&](Uint32 type, Vec2 at) { // what SDL makes of the first finger
    SDL_Event event{};
    event.type = type;
    // SDL marks the mouse events it makes from touches with this id. PointerInput has to drop
    // them, or one tap would press a widget twice.
    event.button.which = SDL_TOUCH_MOUSEID;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = static_cast<Sint32>(at.x);
    event.button.y = static_cast<Sint32>(at.y);
    input.handle(event, *process);
  };
  finger(SDL_FINGERDOWN, 70, {150, 120});
  copy(SDL_MOUSEBUTTONDOWN, {150, 120});
  finger(SDL_FINGERDOWN, 71, {150, 310});
  finger(SDL_FINGERMOTION, 71, {250, 310});
  finger(SDL_FINGERUP, 70, {150, 120});
  copy(SDL_MOUSEBUTTONUP, {150, 120});
  EXPECT_EQ(pings(), 1U) << "the finger pressed the button once, its mouse copy not again";
  EXPECT_FLOAT_EQ(slider->value(), 17.5F) << "the second finger moved the slider";
  // A reference to the live list, so the size checked at the end also covers the event sent after
  // this point.
  const auto& events = process->input().pointer_events;
  // Two downs, one move and one up. SDL's finger ids 70 and 71 became pointers 0 and 1, and the
  // two mouse copies added nothing.
  ASSERT_EQ(events.size(), 4U);
  EXPECT_EQ(events[0].pointer, 0);
  EXPECT_EQ(events[1].pointer, 1);
  EXPECT_EQ(events[3].phase, PointerPhase::up);
  EXPECT_EQ(events[3].pointer, 0);
  // Finger 71 was never lifted, so one touch remains.
  EXPECT_EQ(process->input().touch_count(), 1);
  // SDL's touch copy of the mouse is no finger of its own.
  finger(SDL_FINGERDOWN, 0, {150, 120}, SDL_MOUSE_TOUCHID);
  EXPECT_EQ(process->input().touch_count(), 1);
  EXPECT_EQ(events.size(), 4U);
}

TEST_F(WidgetPointerTest, TopLevelObjectsAreOrderedByLayerAndAModalTakesEveryPressBeneathIt) {
  World& world = process->world();
  // Made first, but on a higher layer: drawn and hit above the button.
  Object& cover = world.create("cover");
  cover.add<Look>().layer = Layer::popup;
  Button& on_cover = world.create("on_cover", &cover).add<Button>();
  on_cover.rect = {120, 100, 50, 50};
  WidgetOrder order;
  order_widgets(world, order);
  // The order runs from the back to the front, so the last entry is the one on top.
  EXPECT_EQ(order.drawn.back(), &on_cover.object());
  EXPECT_FALSE(order.modal_shown());
  EXPECT_EQ(widget_at(world, {130, 120}), &on_cover.object());

  // Modal: nothing beneath it is in reach, its own button still is.
  cover.get<Look>()->modal = true;
  // A button over the whole canvas, made last but on the ordinary layer, so the popup still lies
  // above it. Were the modal ignored, this button would take the point at (200, 120) that must
  // find nothing.
  world.create("later").add<Button>().rect = {0, 0, 1280, 720};
  order_widgets(world, order);
  ASSERT_TRUE(order.modal_shown());
  // modal_from is the index of the modal object itself, so it and what is drawn after it stay in
  // reach.
  EXPECT_EQ(order.drawn[order.modal_from], &cover);
  EXPECT_EQ(widget_at(world, {200, 120}), nullptr);
  EXPECT_EQ(widget_at(world, {130, 120}), &on_cover.object());
  EXPECT_TRUE(beneath_modal(world, button->object()));
  EXPECT_FALSE(beneath_modal(world, on_cover.object()));
  click({200, 120}, {200, 120});
  EXPECT_EQ(pings(), 0U);

  // A hidden modal blocks nothing. The point then goes to "later" and not to the first button,
  // because "later" was made after it.
  cover.set_active(false);
  EXPECT_FALSE(beneath_modal(world, button->object()));
  EXPECT_EQ(widget_at(world, {200, 120}), world.find("later"));
}

} // namespace
} // namespace tav::client

namespace tav::client {
namespace {

TEST(MenuPresses, DriveTakesOnePressWhileTheLoadingOverlayShowsAndTheLoadingPlacementIsCalledOnce) {
  const auto process = testing::fresh_process();
  content::install(*process);
  process->scenes().load(content::menu_scene);
  process->frame();
  World& world = process->world();
  // Each press opens the screen that holds the next button, so a frame runs between them; the
  // presses cannot be made in one go.
  for (const char* path : {"main_ui/play", "auto_ui/play", "mode_ui/free"}) {
    ASSERT_TRUE(world.find(path)->get<Button>()->press()) << path;
    process->frame();
  }
  const UiRect drive = world.find("panel/free_ride/start")->get<Button>()->rect;
  const Vec2 at{drive.x + drive.w / 2, drive.y + drive.h / 2};
  WidgetPointer pointer;
  const auto press_drive = [&] {
    pointer.down(process->world(), at);
    pointer.up(process->world(), at);
  };
  press_drive();
  ASSERT_TRUE(world.find("gms")->active_self());
  process->frame();
  // The player presses again during the wait: the overlay takes it.
  EXPECT_EQ(widget_at(world, at), nullptr);
  press_drive();
  // Bounded, so that a level that never loads fails the check below instead of hanging the test.
  for (int i = 0; i < 600 && process->scenes().active_index() != content::level_scene; ++i) {
    process->frame();
  }
  ASSERT_EQ(process->scenes().active_index(), content::level_scene);
  // The recorded calls show what the overlay prevents: had the second press reached the drive
  // button, the loading placement would have been called twice.
  const auto& calls = process->ads().calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "onloadinggame"), 1);
}

TEST(DesktopServices, ShareBecomesANoticeAndOnlyWebAndMailAddressesAreOpened) {
  const auto process = testing::fresh_process();
  content::install(*process);
  // Made before the scene is loaded, so the share and address requests below already go through
  // it; declared after the process, so it is destroyed before it.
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
  // The share is still recorded by the headless bridge, which gives the exact text to look for in
  // the notice.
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

TEST_F(WidgetPointerTest, TheModalCheckWithoutStorageAgreesWithTheOrder) {
  // Two modals on two layers, the higher one made first, and a modal inside
  // the lower one: the topmost is the popup layer's whatever the scene order.
  World& world = process->world();
  Object& upper = world.create("upper");
  upper.add<Look>().layer = Layer::popup;
  upper.get<Look>()->modal = true;
  Object& on_upper = world.create("on_upper", &upper);
  Object& lower = world.create("lower");
  lower.add<Look>().modal = true;
  Object& inner = world.create("inner", &lower);
  inner.add<Look>().modal = true;
  Object& plain = world.create("plain");
  const std::vector<Object*> everyone{&upper, &on_upper, &lower, &inner, &plain, &button->object()};
  // The first round hides nothing. Hiding the upper leaves the modals on the ordinary layer on
  // top; hiding the lower takes the modal inside it away too. The cast is needed because a bare
  // nullptr in the list would have a type different from its neighbours.
  for (Object* hidden : {static_cast<Object*>(nullptr), &upper, &lower}) {
    if (hidden != nullptr) {
      hidden->set_active(false);
    }
    WidgetOrder order;
    order_widgets(world, order);
    for (const Object* object : everyone) {
      EXPECT_EQ(beneath_modal(world, *object), beneath_modal(order, *object))
          << object->name() << " with " << (hidden == nullptr ? "all shown" : hidden->name() + " hidden");
    }
    if (hidden != nullptr) {
      // Shown again before the next round, so that each round hides one object and the checks
      // after the loop see all of them.
      hidden->set_active(true);
    }
  }
  EXPECT_TRUE(beneath_modal(world, lower));
  EXPECT_FALSE(beneath_modal(world, on_upper));
}

} // namespace
} // namespace tav::client

namespace tav::client {
namespace {

/// A process from the opening scene to the menu with the AdMob banner filled.
std::unique_ptr<Process> menu_with_banner() {
  auto process = tav::testing::fresh_process();
  // Set before any scene runs, so that whenever the game asks for its banner the request is
  // filled, without delay.
  process->ads().networks().simulation().set_fill(AdNetwork::admob, AdKind::banner,
                                                  AdFill{AdFill::Mode::always, 0.0});
  tav::content::install(*process);
  process->scenes().load(tav::content::opening_scene);
  // Stops at the menu or after 2000 frames; it does not report which, so a test that uses this has
  // to check the scene's name itself.
  for (int i = 0; i < 2000 && process->scenes().active_name() != "menu"; ++i) {
    process->frame();
  }
  // A few frames more, so that the banner is loaded and its strip is known to the layout before a
  // test looks.
  for (int i = 0; i < 5; ++i) {
    process->frame();
  }
  return process;
}

// The comparisons are strict, so rectangles that only share an edge do not meet: a figure that
// starts at y 50 is clear of a banner that ends there.
bool meet(const UiRect& a, const UiRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The banner in the top left corner takes its strip there: the figures held to
// that corner are laid out below it on a wide, a 4:3 and an upright screen,
// where the painter draws them and where a press finds them.
TEST(BannerStrip, TheFiguresHeldToItsCornerAreLaidOutBelowTheBanner) {
  auto process = menu_with_banner();
  ASSERT_EQ(process->scenes().active_name(), "menu");
  ASSERT_EQ(process->input().top_strips.left, 50.0F) << "the banner shows in the top left corner";
  const auto banner_on = [&](Vec2 screen) {
    // Placed through its anchor for each screen, so that the banner and the figures are compared
    // in that screen's own pixels.
    return place({0.0F, 0.0F, 320.0F, 50.0F}, Anchor::top_left, screen);
  };
  const auto clear_of_banner = [&](const char* path, Vec2 screen) {
    const Object* object = process->world().find(path);
    // A failed ASSERT leaves only this lambda, not the test: the remaining figures and screens are
    // still checked.
    ASSERT_NE(object, nullptr) << path;
    const auto* text = object->get<Text>();
    ASSERT_NE(text, nullptr) << path;
    EXPECT_FALSE(meet(placed_rect(*object, text->rect, screen), banner_on(screen)))
        << path << " on " << screen.x << "x" << screen.y;
  };
  const std::array<Vec2, 3> screens{Vec2{1280.0F, 720.0F}, Vec2{1024.0F, 768.0F}, Vec2{720.0F, 1280.0F}};
  for (const Vec2 screen : screens) {
    clear_of_banner("main_ui/cash", screen);
  }
  // The showroom is switched to directly, without the play button and without a frame; placed_rect
  // works out the place when asked.
  process->world().find("main_ui")->set_active(false);
  process->world().find("auto_ui")->set_active(true);
  for (const Vec2 screen : screens) {
    clear_of_banner("auto_ui/cash", screen);
    clear_of_banner("auto_ui/auto_names/1", screen);
  }
  process->scenes().load(tav::content::level_scene);
  for (int i = 0; i < 5; ++i) {
    process->frame();
  }
  ASSERT_EQ(process->scenes().active_name(), "level");
  for (const Vec2 screen : screens) {
    clear_of_banner("hud/seats", screen);
  }
}

// The showroom's taxi turns in the middle of the screen: neither the next
// arrow nor the characteristics' board nor the offer covers it, on a wide, a
// 4:3 or an upright screen.
TEST(ShowroomLayout, NothingCoversTheTurntablesMiddle) {
  auto process = tav::testing::fresh_process();
  tav::content::install(*process);
  process->scenes().load(tav::content::menu_scene);
  process->frame();
  for (const Vec2 screen :
       {Vec2{1280.0F, 720.0F}, Vec2{1024.0F, 768.0F}, Vec2{800.0F, 600.0F}, Vec2{720.0F, 1280.0F}}) {
    // The taxi's part of the screen: the camera looks down on it, so a little
    // above the middle.
    const UiRect taxi{screen.x * 0.4F, screen.y * 0.32F, screen.x * 0.2F, screen.y * 0.22F};
    // On 1280x720 the taxi's rectangle spans 512..768 across and 230.4..388.8 down.
    for (const char* path : {"auto_ui/right", "auto_ui/left", "auto_ui/figures_board", "auto_ui/buy"}) {
      const Object* object = process->world().find(path);
      ASSERT_NE(object, nullptr) << path;
      // Buttons and images each keep a rect of their own. The button's is preferred, as that is
      // the area a press finds; an object with neither leaves this null and fails the check below.
      const UiRect* rect = nullptr;
      if (const auto* button = object->get<tav::Button>()) {
        rect = &button->rect;
      } else if (const auto* image = object->get<Image>()) {
        rect = &image->rect;
      }
      ASSERT_NE(rect, nullptr) << path;
      EXPECT_FALSE(meet(placed_rect(*object, *rect, screen), taxi))
          << path << " on " << screen.x << "x" << screen.y;
    }
  }
}

} // namespace
} // namespace tav::client
