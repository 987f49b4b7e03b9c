// Held bodies far from anything that could touch them leave Box2D's world;
// nothing the game sees may tell. Each case runs the same scene with parking
// on and off and compares what the components were told, step by step.

#include "platform/physics.hpp"
#include "probe.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace tav::testing {
namespace {

// Writes what the physics tells its object, with the frame it came in.
class Told final : public ComponentOf<Told> {
public:
  explicit Told(Journal& journal) : journal_(&journal) {}
  void on_trigger_enter(Object& other) override { note("enter", other); }
  void on_trigger_leave(Object& other) override { note("leave", other); }
  void on_collision(const Collision& hit) override { note("hit", *hit.other); }

private:
  void note(const char* what, const Object& other) {
    journal_->push_back(std::to_string(process().clock().frame()) + " " + object().name() + " " + what + ":" +
                        other.name());
  }
  Journal* journal_;
};

// A held car driven along z by setting its velocity each step, as the traffic does.
class Driver final : public ComponentOf<Driver> {
public:
  float speed = 8.0F;
  void on_physics_step() override { object().get<RigidBody>()->set_velocity({0.0F, 0.0F, speed}); }
};

struct Drive {
  Journal journal;
  std::vector<Vec3> path; ///< the held car's position after every frame
  std::size_t most_parked = 0;
};

Object& box(Process& p, Journal& journal, const std::string& name, Vec3 at, Vec3 size, BodyKind kind,
            bool trigger) {
  Object& o = p.world().create(name);
  o.transform().position = at;
  if (kind != BodyKind::fixed) {
    auto& body = o.add<RigidBody>();
    body.kind = kind;
    body.mass = 1000.0F;
  }
  auto& collider = o.add<Collider>();
  collider.size = size;
  collider.is_trigger = trigger;
  o.add<Told>(journal);
  return o;
}

/// What the game does to the scene after a frame (the frame's number given).
using Change = std::function<void(Process&, int)>;

// A held car drives 8 m/s up the z axis through a stop volume far from the
// taxi, then on towards the taxi standing in its way.
Drive drive(bool park, const Change& change = {}) {
  Process p(std::make_unique<MemoryStore>(),
            ProcessOptions{.seed = 1, .frame_time = 0.02, .park_far_bodies = park});
  Drive run;
  p.scenes().add(0, "road", [&run](Process& process) {
    box(process, run.journal, "stop", {0.0F, 1.0F, -150.0F}, {3.0F, 2.0F, 10.0F}, BodyKind::fixed, true);
    box(process, run.journal, "taxi", {0.0F, 0.5F, 60.0F}, {1.6F, 1.5F, 3.6F}, BodyKind::dynamic, false);
    Object& car = box(process, run.journal, "car", {0.0F, 0.5F, -200.0F}, {1.7F, 1.4F, 4.2F},
                      BodyKind::kinematic, false);
    car.add<Driver>();
  });
  EXPECT_TRUE(p.scenes().load(0));
  for (int i = 0; i < 2000; ++i) {
    p.frame();
    if (change) {
      change(p, i);
    }
    if (const Object* car = p.world().find("car")) {
      run.path.push_back(car->world_position());
    }
    run.most_parked = std::max(run.most_parked, p.physics_world().parked_count());
  }
  return run;
}

TEST(Parking, AFarHeldBodyIsToldAndMovesExactlyAsInBox2DsWorld) {
  const Drive parked = drive(true);
  const Drive stepped = drive(false);
  EXPECT_EQ(parked.most_parked, 1U) << "the car is far from the taxi at first";
  EXPECT_EQ(stepped.most_parked, 0U);
  EXPECT_EQ(parked.journal, stepped.journal);
  EXPECT_EQ(parked.path, stepped.path) << "bit for bit";
  // The car crossed the stop while out of Box2D's world, and came back to hit the taxi.
  ASSERT_GE(parked.journal.size(), 6U);
  EXPECT_NE(parked.journal[0].find("stop enter:car"), std::string::npos) << parked.journal[0];
  EXPECT_NE(parked.journal[2].find("stop leave:car"), std::string::npos) << parked.journal[2];
  EXPECT_NE(parked.journal[4].find("hit:"), std::string::npos) << parked.journal[4];
}

// A parked body waits outside the stepped world with its fixtures: what the
// game does to it there (its colliders, its object, the object's end) must
// come out as it does for a body that stayed.
TEST(Parking, WhatIsDoneToAParkedBodyComesOutAsForOneThatStayed) {
  constexpr int parked_at = 100; // frames: the car is far from the taxi, parked
  constexpr int later = 300;     // still parked, past the stop
  const auto car = [](Process& p) { return p.world().find("car"); };
  const struct {
    const char* name;
    Change change;
  } cases[] = {
      {"a longer collider added",
       [&](Process& p, int frame) {
         if (frame == parked_at) {
           car(p)->add<Collider>().size = {1.7F, 1.4F, 9.0F};
         }
       }},
      {"its collider off, then on",
       [&](Process& p, int frame) {
         if (frame == parked_at || frame == later) {
           car(p)->get<Collider>()->set_enabled(frame == later);
         }
       }},
      {"its object hidden, then shown",
       [&](Process& p, int frame) {
         if (frame == parked_at || frame == later) {
           car(p)->set_active(frame == later);
         }
       }},
      {"its object destroyed",
       [&](Process& p, int frame) {
         if (frame == parked_at) {
           p.world().destroy(*car(p));
         }
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Drive parked = drive(true, c.change);
    const Drive stepped = drive(false, c.change);
    EXPECT_EQ(parked.most_parked, 1U);
    EXPECT_EQ(parked.journal, stepped.journal);
    EXPECT_EQ(parked.path, stepped.path);
  }
}

} // namespace
} // namespace tav::testing
