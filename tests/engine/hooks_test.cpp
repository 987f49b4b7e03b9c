// The per-frame passes visit only the components whose class overrides the
// hook, and of those exactly the ones that run, in creation order.

#include "probe.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace tav::testing {
namespace {

// Overrides the physics step and nothing else of the per-frame hooks.
class Wheel final : public ComponentOf<Wheel> {
public:
  // Keeps a pointer to the caller's journal, so the journal has to outlive every frame in which
  // the wheel steps.
  explicit Wheel(Journal& journal) : journal_(&journal) {}
  void on_physics_step() override { journal_->push_back("wheel:physics"); }

private:
  Journal* journal_;
};

// Does once whatever it is given, in its first-frame or in a per-frame step.
class Hand final : public ComponentOf<Hand> {
public:
  // Either step may be left empty, which does nothing, and may be set again between frames to act
  // in a later one.
  std::function<void(Hand&)> at_first_frame;
  std::function<void(Hand&)> at_frame;
  void on_first_frame() override { once(at_first_frame); }
  void on_frame() override { once(at_frame); }

private:
  // Takes the action out and clears the member before calling it. The action can then store a new
  // one in the same member without losing it when the call returns, and a captured reference is
  // not used again in a later frame.
  void once(std::function<void(Hand&)>& act) {
    if (act) {
      auto now = std::move(act);
      act = nullptr;
      now(*this);
    }
  }
};

TEST(Hooks, EachHookReachesTheClassesThatOverrideIt) {
  auto p = fresh_process();
  p->clock().set_frame_time(0.05); // two and a half physics steps a frame
  Journal journal;
  p->world().create("wheel").add<Wheel>(journal);
  p->world().create("probe").add<Probe>(journal, "probe");
  p->frame();
  p->frame();
  // Two frames of 0.05 s make 0.1 s, five steps at two and a half a frame. A whole number comes
  // out only because the half step left by the first frame is carried into the second; dropping it
  // would give four.
  EXPECT_EQ(only(journal, ":physics").size(), 5U);
  EXPECT_EQ(only(journal, ":frame"), (Journal{"probe:frame", "probe:frame"}));
  p->send_to_background(true);
  EXPECT_EQ(journal.back(), "probe:background");
}

TEST(Hooks, AComponentThatStartsLateKeepsItsPlaceInCreationOrder) {
  auto p = fresh_process();
  Journal journal;
  Object& first = p->world().create("first");
  first.add<Probe>(journal, "first");
  first.set_active(false);
  p->world().create("second").add<Probe>(journal, "second");
  Object& third = p->world().create("third");
  // Two ways of not running are covered: the first object is hidden after its probe was created,
  // and the third has only its component disabled.
  third.add<Probe>(journal, "third").set_enabled(false);
  p->frame();
  EXPECT_EQ(only(journal, ":frame"), Journal{"second:frame"});
  journal.clear();
  // Started in the reverse of creation order on purpose: a list that merely appended late starters
  // would visit third before first.
  third.get<Probe>()->set_enabled(true);
  first.set_active(true);
  p->frame();
  EXPECT_EQ(only(journal, ":first"), (Journal{"first:first", "third:first"}));
  EXPECT_EQ(only(journal, ":frame"), (Journal{"first:frame", "second:frame", "third:frame"}));
  EXPECT_EQ(only(journal, ":after"), (Journal{"first:after", "second:after", "third:after"}));
}

TEST(Hooks, OnlyRunningComponentsAreVisited) {
  struct Case {
    const char* what;
    std::function<void(World&, Object&, Probe&)> stop;
    // The destroyed row leaves this empty, and an empty std::function tests false, so the loop
    // skips the resume checks for it.
    std::function<void(World&, Object&, Probe&)> resume; // empty: it never comes back
  };
  const Case cases[] = {
      {"disabled", [](World&, Object&, Probe& c) { c.set_enabled(false); },
       [](World&, Object&, Probe& c) { c.set_enabled(true); }},
      {"hidden", [](World&, Object& o, Probe&) { o.set_active(false); },
       [](World&, Object& o, Probe&) { o.set_active(true); }},
      {"parent hidden", [](World&, Object& o, Probe&) { o.parent()->set_active(false); },
       [](World&, Object& o, Probe&) { o.parent()->set_active(true); }},
      {"destroyed", [](World& w, Object& o, Probe&) { w.destroy(o); }, {}},
  };
  for (const Case& c : cases) {
    auto p = fresh_process();
    Journal journal;
    Object& holder = p->world().create("holder");
    Object& object = p->world().create("object", &holder);
    Probe& probe = object.add<Probe>(journal, "probe");
    // A full frame before the stop uses up the first-frame step, so that the last check can tell a
    // resume from a fresh start.
    p->frame();
    c.stop(p->world(), object, probe);
    journal.clear();
    p->frame();
    // The background notice goes only to running components too, so the empty journal below covers
    // it along with the frame hooks.
    p->send_to_background(true);
    EXPECT_TRUE(journal.empty()) << c.what;
    if (c.resume) {
      c.resume(p->world(), object, probe);
      p->frame();
      EXPECT_EQ(only(journal, ":frame"), Journal{"probe:frame"}) << c.what;
      EXPECT_TRUE(only(journal, ":first").empty()) << c.what; // only ever once
    }
  }
}

TEST(Hooks, AddedByAFirstFrameStepStartsAtOnceByAFrameStepNextFrame) {
  auto p = fresh_process();
  Journal journal;
  Hand& hand = p->world().create("hand").add<Hand>();
  hand.at_first_frame = [&journal](Hand& self) { self.world().create("early").add<Probe>(journal, "early"); };
  hand.at_frame = [&journal](Hand& self) { self.world().create("late").add<Probe>(journal, "late"); };
  p->frame();
  // The hand was created first, so its frame step runs ahead of the early probe's and late:create
  // comes before early:frame. The early probe joins the first-frame pass still under way; the late
  // one missed that pass and waits for the next frame.
  EXPECT_EQ(journal, (Journal{"early:create", "early:first", "late:create", "early:frame", "early:after"}));
  journal.clear();
  p->frame();
  EXPECT_EQ(journal, (Journal{"late:first", "early:frame", "late:frame", "early:after", "late:after"}));
}

TEST(Hooks, ShownDuringTheFirstFramesWaitsForTheNextFrame) {
  // The HUD's way: made and hidden at once, shown by another component later.
  auto p = fresh_process();
  Journal journal;
  Object& panel = p->world().create("panel");
  panel.add<Probe>(journal, "panel");
  panel.set_active(false);
  Hand& hand = p->world().create("hand").add<Hand>();
  p->frame();
  EXPECT_TRUE(only(journal, ":first").empty());
  // By the time the per-frame steps run, this frame's first-frame pass is over. Showing the panel
  // here must not give it a frame step without the first-frame step that has to precede it.
  hand.at_frame = [&panel](Hand&) { panel.set_active(true); };
  p->frame(); // shown during the per-frame steps
  EXPECT_TRUE(only(journal, ":first").empty());
  p->frame();
  EXPECT_EQ(only(journal, ":first"), Journal{"panel:first"});
  EXPECT_EQ(only(journal, ":frame"), Journal{"panel:frame"});
}

TEST(Hooks, ARestingComponentMissesOnlyItsFrameStepsAndComesBackInItsPlace) {
  auto p = fresh_process();
  Journal journal;
  std::vector<Probe*> probes;
  for (const char* name : {"a", "b", "c", "d"}) {
    probes.push_back(&p->world().create(name).add<Probe>(journal, name));
  }
  p->frame();
  probes[1]->rest();
  probes[2]->rest();
  journal.clear();
  p->frame();
  EXPECT_EQ(only(journal, ":frame"), (Journal{"a:frame", "d:frame"}));
  EXPECT_EQ(only(journal, ":after").size(), 4U); // its other steps go on
  // Woken in the order c, b, so the expected a, b, c, d proves that a woken component returns to
  // its creation place and not to the end.
  probes[2]->wake();
  probes[1]->wake();
  probes[1]->wake(); // twice is once
  journal.clear();
  p->frame();
  EXPECT_EQ(only(journal, ":frame"), (Journal{"a:frame", "b:frame", "c:frame", "d:frame"}));
  // Rested and woken again before any pass: it never left.
  probes[3]->rest();
  probes[3]->wake();
  // Woken and rested again before any pass: it stays out.
  probes[0]->rest();
  journal.clear();
  p->frame();
  // The frame above has already taken this probe out of the pass, so waking and resting it now
  // tests a pending return that is cancelled before it happens.
  probes[0]->wake();
  probes[0]->rest();
  journal.clear();
  p->frame();
  EXPECT_EQ(only(journal, ":frame"), (Journal{"b:frame", "c:frame", "d:frame"}));
}

TEST(Hooks, RestingBeforeItsFirstFrameKeepsItOutUntilWoken) {
  auto p = fresh_process();
  Journal journal;
  Probe& probe = p->world().create("probe").add<Probe>(journal, "probe");
  probe.rest();
  p->frame();
  // Resting holds back the frame step alone; the first-frame step still comes on time and is not
  // repeated after the wake.
  EXPECT_EQ(only(journal, ":first"), Journal{"probe:first"});
  EXPECT_TRUE(only(journal, ":frame").empty());
  p->world().wake_all();
  p->frame();
  EXPECT_EQ(only(journal, ":frame"), Journal{"probe:frame"});
}

TEST(Hooks, AWokenComponentDestroyedBeforeTheNextPassIsNotVisited) {
  auto p = fresh_process();
  Journal journal;
  Object& object = p->world().create("probe");
  Probe& probe = object.add<Probe>(journal, "probe");
  Hand& hand = p->world().create("hand").add<Hand>();
  p->frame();
  probe.rest();
  p->frame();
  hand.at_frame = [&probe, &object](Hand& self) {
    probe.wake(); // during a pass: it joins the next one
    self.world().destroy(object);
  };
  journal.clear();
  p->frame();
  // The first frame runs the hand's action, and the second is the pass the woken probe would have
  // joined. The hand's action is spent by then, so it does not touch the destroyed object again.
  p->frame();
  EXPECT_TRUE(only(journal, ":frame").empty());
}

} // namespace
} // namespace tav::testing
