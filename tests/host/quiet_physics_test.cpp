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

struct CareerEnd {
  sim::json summary;
  std::uint64_t hash = 0;
};

CareerEnd career(std::uint64_t seed, int levels, bool park_far_bodies) {
  auto process = std::make_unique<Process>(
      std::make_unique<MemoryStore>(),
      ProcessOptions{.seed = seed, .frame_time = 1.0 / 60.0, .park_far_bodies = park_far_bodies});
  content::install(*process, {});
  sim::HeadlessFrames frames;
  sim::json last;
  sim::Autopilot autopilot(*process, frames, sim::AutopilotPlan{sim::AutopilotMode::career, levels},
                           [&last](const sim::json& event) { last = event; });
  CareerEnd end{autopilot.run(), 0};
  EXPECT_FALSE(end.summary.contains("error")) << end.summary.dump();
  EXPECT_EQ(end.summary["levels_won"].get<int>(), levels) << end.summary.dump();
  end.hash = process->state_hash();
  return end;
}

// With every car stepped by Box2D the seeded career replays to the pinned
// hash. With the far cars parked the career plays the same to the frame (the
// same boardings, deliveries, cash, stars and game time); its end hash may
// differ in the low bits of bodies that rejoined the world, where the order
// of contacts that begin in one step decides the solver's rounding.
TEST(QuietPhysics, ASeededCareerReplaysToThePinnedHash) {
  const CareerEnd stepped = career(3, 2, false);
  EXPECT_EQ(stepped.hash, 0x1c96a8a48fd5a0a2ULL);
  const CareerEnd parked = career(3, 2, true);
  EXPECT_EQ(parked.summary, stepped.summary);
}

} // namespace
} // namespace tav::host
