#include "probe.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tav::testing {
namespace {

std::ptrdiff_t starting_with(const Journal& journal, std::string_view prefix) {
  return std::count_if(journal.begin(), journal.end(),
                       [prefix](const std::string& e) { return e.starts_with(prefix); });
}

// Notes the scaled time of every call and every step of its routine.
class Timed final : public ComponentOf<Timed> {
public:
  explicit Timed(Journal& journal) : journal_(&journal) {}
  void ping() { journal_->push_back("ping@" + std::to_string(process().clock().frame())); }
  void tick() { journal_->push_back("tick@" + std::to_string(process().clock().frame())); }
  static auto operations() {
    return std::array{Operation<Timed>{"ping", &Timed::ping}, Operation<Timed>{"tick", &Timed::tick}};
  }

  Routine waiting(double seconds, bool* destroyed) {
    // Lives in the coroutine's own frame, so its destructor runs both when the routine finishes
    // and when it is dropped while suspended. The flag it points to must outlive the routine.
    struct Sentinel {
      bool* flag;
      ~Sentinel() { *flag = true; }
    } sentinel{destroyed};
    journal_->push_back("routine start@" + std::to_string(process().clock().frame()));
    co_await wait_seconds{seconds};
    journal_->push_back("routine woke@" + std::to_string(process().clock().frame()));
    co_await wait_end_of_frame{};
    journal_->push_back("routine end of frame@" + std::to_string(process().clock().frame()));
  }

  void on_after_frame() override {
    journal_->push_back("after@" + std::to_string(process().clock().frame()));
  }

private:
  Journal* journal_;
};

struct ScaleCase {
  float scale;
};

class ScheduledUnderScale : public ProcessCase, public ::testing::WithParamInterface<ScaleCase> {
protected:
  void SetUp() override {
    // One frame is a tenth of a scaled second at every scale, so 2 s are 20 frames.
    p->clock().set_frame_time(0.1 / static_cast<double>(GetParam().scale));
    // At scale 0.001 the frame time above is 100 s, and 100 * 0.001 gives 0.1 s of game time
    // again.
    p->clock().set_time_scale(GetParam().scale);
    timed = &p->world().create("timed").add<Timed>(journal);
  }
  Timed* timed = nullptr;
};

TEST_P(ScheduledUnderScale, DelayedCallFiresAfterItsScaledDelay) {
  timed->invoke("ping", 2.0);
  // 19 frames make 1.9 s, short of the 2 s delay; the two frames run later reach 2.1 s, so
  // rounding at the 20th frame cannot decide the result.
  frames(19);
  EXPECT_FALSE(std::any_of(journal.begin(), journal.end(),
                           [](const std::string& e) { return e.starts_with("ping"); }));
  frames(2);
  const auto pings = starting_with(journal, "ping");
  EXPECT_EQ(pings, 1);
}

TEST_P(ScheduledUnderScale, RepeatingCallKeepsItsRate) {
  timed->invoke_repeating("tick", 1.0, 0.5);
  frames(31); // first at 1 s, then every 0.5 s up to 3.1 s: 1.0 1.5 2.0 2.5 3.0
  const auto ticks = starting_with(journal, "tick");
  EXPECT_EQ(ticks, 5);
  timed->cancel_invoke("tick");
  // Twenty more frames cover 2 s, enough for four further ticks had the cancel not held.
  frames(20);
  EXPECT_EQ(starting_with(journal, "tick"), 5);
}

TEST_P(ScheduledUnderScale, RoutineWaitsScaledSecondsThenTheEndOfTheFrame) {
  bool destroyed = false;
  timed->start_routine(timed->waiting(1.0, &destroyed));
  EXPECT_EQ(journal, Journal{"routine start@0"}); // runs up to its first wait at once
  frames(9);
  EXPECT_EQ(journal.size(), 1U + 9U); // only the after-frame notes
  frames(2);
  const auto woke = std::find_if(journal.begin(), journal.end(),
                                 [](const std::string& e) { return e.starts_with("routine woke"); });
  ASSERT_NE(woke, journal.end());
  // The end-of-frame wait resumes after that frame's after-frame steps.
  const std::string frame = woke->substr(woke->find('@'));
  // The search starts at the wake-up entry, so the after-frame note found is the one that follows
  // it in the same frame.
  const auto after = std::find(woke, journal.end(), "after" + frame);
  ASSERT_NE(after, journal.end());
  EXPECT_EQ(*(after + 1), "routine end of frame" + frame);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(p->scheduler().running_routines(), 0U);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, ScheduledUnderScale,
                         ::testing::Values(ScaleCase{1.0F}, ScaleCase{0.001F}, ScaleCase{0.0001F},
                                           ScaleCase{1e-9F}),
                         [](const auto& info) { return "scale_" + std::to_string(info.index); });

// This name hides tav::Scheduler inside the namespace, which is why the engine's class is written
// with its qualified name below.
class Scheduler : public ProcessCase {};

TEST_F(Scheduler, TinyScaleHoldsCallsAtNormalFrameTime) {
  Timed& timed = p->world().create("timed").add<Timed>(journal);
  p->clock().set_time_scale(0.0001F);
  timed.invoke("ping", 2.0);
  frames(60 * 60); // a whole minute of real time is 6 ms of game time
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "ping@3600"), 0);
  EXPECT_TRUE(timed.is_invoking("ping"));
}

TEST_F(Scheduler, EverythingEndsWithItsOwner) {
  Object& owner = p->world().create("owner");
  Timed& timed = owner.add<Timed>(journal);
  bool destroyed = false;
  timed.invoke("ping", 0.5);
  timed.invoke_repeating("tick", 0.1, 0.1);
  timed.start_routine(timed.waiting(0.5, &destroyed));
  p->world().destroy(owner);
  p->frame(); // the owner goes at the end of this frame
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(p->scheduler().pending_calls(), 0U);
  EXPECT_EQ(p->scheduler().running_routines(), 0U);
  // The routine's start and the last frame's notes are already in the journal; clearing them
  // leaves only what runs after the owner is gone.
  journal.clear();
  frames(120);
  EXPECT_TRUE(journal.empty());
}

TEST_F(Scheduler, CancelByNameLeavesOtherNamesAndOwners) {
  Timed& a = p->world().create("a").add<Timed>(journal);
  Timed& b = p->world().create("b").add<Timed>(journal);
  a.invoke("ping", 0.1);
  a.invoke("tick", 0.1);
  b.invoke("ping", 0.1);
  a.cancel_invoke("ping");
  EXPECT_FALSE(a.is_invoking("ping"));
  EXPECT_TRUE(a.is_invoking("tick"));
  EXPECT_TRUE(b.is_invoking("ping"));
  frames(10);
  EXPECT_EQ(starting_with(journal, "ping"), 1);
  EXPECT_EQ(starting_with(journal, "tick"), 1);
}

TEST_F(Scheduler, DueCallsFireInDeadlineOrder) {
  Object& o = p->world().create("o");
  Probe& late = o.add<Probe>(journal, "late");
  Probe& early = o.add<Probe>(journal, "early");
  // Queued in the opposite order to their deadlines, 0.30 s before 0.25 s, so the order of
  // scheduling cannot give the expected result.
  late.invoke("ping", 0.30);
  early.invoke("ping", 0.25);
  p->clock().set_frame_time(1.0); // both are due in the same frame
  p->frame();
  std::vector<std::string> pings;
  std::copy_if(journal.begin(), journal.end(), std::back_inserter(pings),
               [](const std::string& e) { return e.ends_with(":ping"); });
  EXPECT_EQ(pings, (std::vector<std::string>{"early:ping", "late:ping"}));
}

TEST_F(Scheduler, NonsenseDelaysFireAtOnceWithoutDisturbingOthers) {
  Object& o = p->world().create("o");
  Probe& later = o.add<Probe>(journal, "later");
  Probe& odd = o.add<Probe>(journal, "odd");
  later.invoke("ping", 0.5);
  // NaN compares false with every number, so it could not be ordered against the 0.5 s deadline;
  // it must be treated as due now. The same name queued twice fires twice.
  odd.invoke("ping", std::numeric_limits<double>::quiet_NaN());
  odd.invoke("ping", -4.0);
  p->frame();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "odd:ping"), 2);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "later:ping"), 0);
  frames(40);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "later:ping"), 1);
}

TEST_F(Scheduler, UnknownOperationIsLoggedNotFatal) {
  Probe& probe = p->world().create("o").add<Probe>(journal, "o");
  probe.invoke("no_such_thing", 0.0);
  p->frame();
  ASSERT_FALSE(p->log().lines().empty());
  EXPECT_NE(p->log().lines().back().find("no_such_thing"), std::string::npos);
}

TEST_F(Scheduler, RepeatingCallMayCancelOrReplaceItselfWhileFiring) {
  Journal probe_journal;
  Probe& probe = p->world().create("o").add<Probe>(probe_journal, "o");
  tav::Scheduler& s = p->scheduler();
  int fired = 0;
  s.every(probe, "stop", 0.0, 0.01, [&] {
    ++fired;
    if (fired == 3) {
      s.cancel(probe, "stop");
    }
  });
  // Replaced by a call of the same name: the new one goes on, the old one not.
  s.every(probe, "swap", 0.0, 0.01, [&] {
    journal.push_back("old");
    // The closure is still running here and reads s and probe on the next line, so the scheduler
    // must keep it alive past its own cancellation.
    s.cancel(probe, "swap");
    s.every(probe, "swap", 0.0, 0.01, [&] { journal.push_back("new"); });
  });
  frames(6);
  EXPECT_EQ(fired, 3);
  EXPECT_FALSE(probe.is_invoking("stop"));
  // One firing a frame, though the 0.01 s interval is shorter than the 1/60 s frame: frame 1
  // writes old, frames 2 to 6 write new. The replacement has no delay, yet it waits for the next
  // frame.
  EXPECT_EQ(journal, (Journal{"old", "new", "new", "new", "new", "new"}));
  EXPECT_TRUE(probe.is_invoking("swap"));
}

} // namespace
} // namespace tav::testing

namespace tav::testing {
namespace {

// Waits one second at a time, `count` times, and notes the frame it ends on.
class Seconds final : public ComponentOf<Seconds> {
public:
  Routine count_down(int count, double each, std::uint64_t* ended) {
    for (int i = 0; i < count; ++i) {
      co_await wait_seconds{each};
    }
    *ended = process().clock().frame();
  }
};

struct WaitCase {
  double frames_per_second;
  int waits;
  double each; ///< seconds
};

// However the frame times add up in floating point (sixty of 1/60 s may fall a
// hair short of 1.0), a wait ends on the first frame at which its time has
// passed: the menu's 19 and 11 one-second steps take 19 and 11 seconds.
TEST(Waits, EndOnTheFirstFrameAtWhichTheirTimeHasPassed) {
  const WaitCase cases[] = {{60, 19, 1.0}, {60, 11, 1.0},  {20, 19, 1.0},  {30, 11, 1.0},
                            {144, 7, 1.0}, {60, 100, 0.1}, {50, 40, 0.02}, {60, 3, 2.5}};
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.frames_per_second) + " fps, " + std::to_string(c.waits) + " waits");
    const auto p = fresh_process();
    p->clock().set_frame_time(1.0 / c.frames_per_second);
    std::uint64_t ended = 0;
    auto& seconds = p->world().create("seconds").add<Seconds>();
    p->frame(); // a wait starts from the time of a frame, as the game's do
    seconds.start_routine(seconds.count_down(c.waits, c.each, &ended));
    const auto expected = static_cast<std::uint64_t>(std::llround(c.waits * c.each * c.frames_per_second));
    for (std::uint64_t i = 0; i < expected + 5 && ended == 0; ++i) {
      p->frame();
    }
    EXPECT_EQ(ended, 1 + expected);
  }
}

} // namespace
} // namespace tav::testing
