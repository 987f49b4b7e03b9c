/*
 * Pins the order in which components are created, started and stepped, and what a scene change
 * does to them. Each test registers scenes as build functions, asks for one with load, and runs
 * frames; probes write their steps to a journal shared through the fixture, and the tests compare
 * it with the expected sequence. A requested load is carried out by a later frame call, so the
 * tests run a frame before they look at the new scene.
 */
#include "probe.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace tav::testing {
namespace {

class Lifecycle : public ProcessCase {};

TEST_F(Lifecycle, SceneLoadRunsEveryCreationBeforeAnyFirstFrame) {
  p->scenes().add(0, "one", [this](Process& process) {
    Object& a = process.world().create("a");
    a.add<Probe>(journal, "a");
    Object& b = process.world().create("b", &a);
    b.add<Probe>(journal, "b");
    process.world().create("c").add<Probe>(journal, "c");
  });
  ASSERT_TRUE(p->scenes().load(0));
  p->frame();
  // The order goes step by step over all three objects, not object by object, so a first-frame
  // step can count on every component of the scene having been created.
  const Journal expected{"a:create", "b:create", "c:create", "a:first", "b:first", "c:first",
                         "a:frame",  "b:frame",  "c:frame",  "a:after", "b:after", "c:after"};
  EXPECT_EQ(journal, expected);
}

TEST_F(Lifecycle, LaterComponentGetsFirstFrameBeforeItsFirstFrameStep) {
  p->scenes().add(0, "s", [](Process&) {});
  p->scenes().load(0);
  p->frame();
  Object& late = p->world().create("late");
  late.add<Probe>(journal, "late");
  EXPECT_EQ(journal, Journal{"late:create"}); // creation is immediate outside a scene load
  p->frame();
  EXPECT_EQ(journal, (Journal{"late:create", "late:first", "late:frame", "late:after"}));
}

TEST_F(Lifecycle, InactiveObjectIsCreatedWhenFirstShown) {
  p->scenes().add(0, "s", [this](Process& process) {
    Object& hidden = process.world().create("hidden");
    // Hidden before the probe is added; the other way round, the probe would be added to an active
    // object.
    hidden.set_active(false);
    hidden.add<Probe>(journal, "hidden");
  });
  p->scenes().load(0);
  p->frame();
  p->frame();
  EXPECT_TRUE(journal.empty());
  p->world().find("hidden")->set_active(true);
  // Checked before any frame runs: showing the object runs the creation step inside set_active,
  // while the first-frame step waits for the next frame.
  EXPECT_EQ(journal, Journal{"hidden:create"});
  p->frame();
  EXPECT_EQ(only(journal, ":first"), Journal{"hidden:first"});
}

// Loads the other scene from inside a frame, the way a button would.
class SceneSwitcher final : public ComponentOf<SceneSwitcher> {
public:
  explicit SceneSwitcher(Journal& journal) : journal_(&journal) {}
  void on_frame() override {
    // The request only marks the scene as pending. Swapping at once would destroy this component
    // while its own step is still running.
    process().scenes().load(1);
    journal_->push_back("switch asked");
  }

private:
  Journal* journal_;
};

TEST_F(Lifecycle, LoadAskedMidFrameTakesEffectAfterTheFrame) {
  p->scenes().add(0, "first", [this](Process& process) {
    process.world().create("switcher").add<SceneSwitcher>(journal);
    process.world().create("bystander").add<Probe>(journal, "old");
  });
  p->scenes().add(1, "second", [this](Process& process) {
    process.world().create("newcomer").add<Probe>(journal, "new");
  });
  p->scenes().load(0);
  p->frame();
  // The rest of the frame still ran on the old scene.
  EXPECT_EQ(only(journal, ":after"), Journal{"old:after"});
  // The old scene is still active after the frame that asked for the change; the swap happens
  // within the next frame call, which also gives the new scene its first full frame.
  EXPECT_EQ(p->scenes().active_index(), 0);
  EXPECT_NE(p->world().find("bystander"), nullptr);
  journal.clear();
  p->frame();
  EXPECT_EQ(p->scenes().active_index(), 1);
  EXPECT_EQ(p->scenes().active_name(), "second");
  EXPECT_EQ(p->world().find("bystander"), nullptr);
  EXPECT_EQ(journal, (Journal{"new:create", "new:first", "new:frame", "new:after"}));
}

TEST_F(Lifecycle, KeptObjectsSurviveLoadsAndOthersDoNot) {
  p->scenes().add(0, "a", [this](Process& process) {
    Object& keeper = process.world().create("keeper");
    keeper.add<Probe>(journal, "keeper");
    process.world().keep_on_load(keeper);
    process.world().create("keeper_child", &keeper);
    process.world().create("local");
  });
  p->scenes().add(1, "b", [](Process&) {});
  p->scenes().load(0);
  p->frame();
  Object* keeper = p->world().find("keeper");
  ASSERT_NE(keeper, nullptr);
  // An id is kept rather than a pointer, since it can still be asked about after the object is
  // gone.
  const ObjectId local = p->world().find("local")->id();
  p->scenes().load(1);
  p->frame();
  EXPECT_EQ(p->world().find("keeper"), keeper);
  // The child was never marked itself; it survives because its parent is kept.
  EXPECT_NE(p->world().find("keeper/keeper_child"), nullptr);
  EXPECT_FALSE(p->world().alive(local));
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "keeper:create"), 1); // not created twice
}

TEST_F(Lifecycle, UnknownSceneIsRefused) {
  p->scenes().add(0, "only", [](Process&) {});
  EXPECT_FALSE(p->scenes().load(7));
  EXPECT_FALSE(p->scenes().load("nowhere"));
  // A refused load leaves no request behind that a later frame could act on.
  EXPECT_FALSE(p->scenes().pending().has_value());
}

TEST_F(Lifecycle, BackgroundReachesRunningComponents) {
  p->scenes().add(0, "s", [this](Process& process) { process.world().create("x").add<Probe>(journal, "x"); });
  p->scenes().load(0);
  p->frame();
  journal.clear();
  p->send_to_background(true);
  p->send_to_background(false);
  EXPECT_EQ(journal, (Journal{"x:background", "x:foreground"}));
}

} // namespace
} // namespace tav::testing
