// Box2D's step timers are replaced by no-ops (engine/physics/box2d_timer.cpp):
// a step reads no clock, and a seeded career replays to the state it always
// reached. The clock is watched by interposing gettimeofday, which Box2D's
// timer called through the procedure linkage table like the engine's own.

#include "adapter/autopilot.hpp"
#include "host/startup.hpp"
#include "platform/physics.hpp"
#include "platform/process.hpp"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>

struct timeval;

namespace {
// An interposed libc function is process-wide by nature, so its counter is too.
std::atomic<int> clock_reads{0}; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
} // namespace

extern "C" int gettimeofday(struct timeval* tv, void* tz) noexcept {
  clock_reads.fetch_add(1, std::memory_order_relaxed);
  using Real = int (*)(struct timeval*, void*);
  auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "gettimeofday"));
  return real == nullptr ? -1 : real(tv, tz);
}

namespace tav::host {
namespace {

TEST(QuietPhysics, AStepReadsNoClock) {
  Process p(std::make_unique<MemoryStore>(), ProcessOptions{1, 0.02});
  p.scenes().add(0, "boxes", [](Process& process) {
    for (int i = 0; i < 4; ++i) {
      Object& o = process.world().create("box");
      o.transform().position = {static_cast<float>(i) * 0.8F, 0.5F, 0.0F};
      o.add<RigidBody>().set_velocity({1.0F, 0.0F, static_cast<float>(i)});
      o.add<Collider>();
    }
  });
  ASSERT_TRUE(p.scenes().load(0));
  p.frame();
  const int before = clock_reads.load();
  for (int i = 0; i < 50; ++i) {
    p.frame(); // one physics step each, with contacts among the boxes
  }
  EXPECT_GT(p.physics_world().body_count(), 0U);
  EXPECT_EQ(clock_reads.load(), before);
}

std::uint64_t career_hash(std::uint64_t seed, int levels, bool park_far_bodies) {
  auto process = std::make_unique<Process>(std::make_unique<MemoryStore>(),
                                           ProcessOptions{seed, 1.0 / 60.0, park_far_bodies});
  content::install(*process, {});
  sim::HeadlessFrames frames;
  sim::json last;
  sim::Autopilot autopilot(*process, frames, sim::AutopilotPlan{sim::AutopilotMode::career, levels},
                           [&last](const sim::json& event) { last = event; });
  const sim::json summary = autopilot.run();
  EXPECT_FALSE(summary.contains("error")) << summary.dump();
  EXPECT_EQ(summary["levels_won"].get<int>(), levels) << summary.dump();
  return process->state_hash();
}

// Pinned from a run before the timers were replaced, before the trigger
// pass looked only at what moved and before far cars left Box2D's world
// (then 9a80ca150f87e332, by the byte-wise hash; the word-wise hash of that
// same end state is the value below): the career (the taxi, the traffic,
// the stops) still comes out bit for bit, with the far cars parked and with
// every car stepped by Box2D.
TEST(QuietPhysics, ASeededCareerReplaysToThePinnedHash) {
  for (const bool park : {true, false}) {
    EXPECT_EQ(career_hash(3, 2, park), 0x1beb02231cef958bULL) << (park ? "parked" : "stepped");
  }
}

} // namespace
} // namespace tav::host
