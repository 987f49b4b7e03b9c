#include "platform/physics.hpp"
#include "probe.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tav::testing {
namespace {

// Writes what the physics tells its object: "enter:<other>", "leave:<other>", "hit:<other>".
class ContactLog final : public ComponentOf<ContactLog> {
public:
  explicit ContactLog(Journal& journal) : journal_(&journal) {}
  void on_trigger_enter(Object& other) override { note("enter", other); }
  void on_trigger_leave(Object& other) override { note("leave", other); }
  void on_collision(const Collision& hit) override {
    hits.push_back(hit);
    note("hit", *hit.other);
  }
  std::vector<Collision> hits;

private:
  void note(const char* what, const Object& other) {
    journal_->push_back(object().name() + " " + what + ":" + other.name());
  }
  Journal* journal_;
};

class Physics : public ::testing::Test {
protected:
  Physics() {
    p->scenes().add(0, "empty", [](Process&) {});
    p->scenes().load(0);
    p->frame();
  }
  /// A body of kind `kind` with a box collider, at `z` on the x = 0 line.
  Object& box(const std::string& name, float z, BodyKind kind, bool trigger = false) {
    Object& o = p->world().create(name);
    o.transform().position = {0.0F, 0.5F, z};
    if (kind != BodyKind::fixed) {
      auto& body = o.add<RigidBody>();
      body.kind = kind;
      body.mass = 100.0F;
    }
    auto& collider = o.add<Collider>();
    collider.size = {1.0F, 1.0F, 1.0F};
    collider.is_trigger = trigger;
    o.add<ContactLog>(journal);
    return o;
  }
  void seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i) {
      p->frame();
    }
  }
  std::unique_ptr<Process> p = fresh_process();
  Journal journal;
};

TEST_F(Physics, BodyThroughATriggerEntersOnceAndLeavesOnce) {
  box("volume", 5.0F, BodyKind::fixed, true);
  Object& car = box("car", 0.0F, BodyKind::dynamic);
  car.get<RigidBody>()->set_velocity({0.0F, 0.0F, 5.0F});
  seconds(0.5);
  EXPECT_TRUE(journal.empty()) << "still 1.5 m short of the volume";
  seconds(0.5);
  EXPECT_EQ(journal, (Journal{"volume enter:car", "car enter:volume"}));
  journal.clear();
  seconds(1.0);
  EXPECT_EQ(journal, (Journal{"volume leave:car", "car leave:volume"}));
}

// A body far from every volume skips the stop grid while it stays in the
// clear room round it: it must still enter on the step it reaches a volume.
// (Two far volumes stretch the grid over the whole way.)
TEST_F(Physics, BodyFromFarAwayEntersWhereTheVolumeIs) {
  box("far_back", -100.0F, BodyKind::fixed, true);
  box("far_ahead", 100.0F, BodyKind::fixed, true);
  struct Case {
    float start; ///< z of the car; the volume is at z = 5
    float speed; ///< m/s
  };
  for (const Case c : {Case{-20.0F, 5.0F}, Case{-60.0F, 20.0F}}) {
    SCOPED_TRACE(c.start);
    journal.clear();
    Object& volume = box("volume", 5.0F, BodyKind::fixed, true);
    Object& car = box("car", c.start, BodyKind::dynamic);
    car.get<RigidBody>()->set_velocity({0.0F, 0.0F, c.speed});
    // About a metre short of the volume's near face (at 4.5 m, the car's half a metre ahead).
    seconds((3.0F - c.start) / c.speed);
    EXPECT_TRUE(journal.empty());
    seconds(1.5F / c.speed); // now half a metre in
    EXPECT_EQ(journal, (Journal{"volume enter:car", "car enter:volume"}));
    p->world().destroy(car);
    p->world().destroy(volume);
    seconds(0.05);
  }
}

// The clear room was measured before the volume was there.
TEST_F(Physics, VolumePlacedOverAStandingBodyIsEntered) {
  box("far_back", -100.0F, BodyKind::fixed, true);
  box("far_ahead", 100.0F, BodyKind::fixed, true);
  box("car", 0.0F, BodyKind::dynamic);
  seconds(0.1);
  box("volume", 0.3F, BodyKind::fixed, true);
  seconds(0.05);
  std::sort(journal.begin(), journal.end()); // in the order the pair was made
  EXPECT_EQ(journal, (Journal{"car enter:volume", "volume enter:car"}));
}

TEST_F(Physics, HeldBodyStaysInsideAndHidingTheVolumeIsNoLeave) {
  Object& volume = box("volume", 0.0F, BodyKind::fixed, true);
  Object& car = box("car", 0.2F, BodyKind::dynamic);
  seconds(0.1);
  ASSERT_EQ(journal.size(), 2U);
  journal.clear();

  // Box2D has no contacts between kinematic and fixed bodies; the trigger must not care.
  car.get<RigidBody>()->set_kinematic(true);
  seconds(0.5);
  car.get<RigidBody>()->set_kinematic(false);
  seconds(0.5);
  EXPECT_TRUE(journal.empty());

  volume.set_active(false);
  seconds(0.1);
  EXPECT_TRUE(journal.empty());
  volume.set_active(true);
  seconds(0.1);
  EXPECT_EQ(journal, (Journal{"volume enter:car", "car enter:volume"}));
}

TEST_F(Physics, StepsWriteThePoseBackAndMovingAHeldObjectMovesItsBody) {
  Object& car = box("car", 0.0F, BodyKind::dynamic);
  auto& body = *car.get<RigidBody>();
  body.set_velocity({2.0F, 0.0F, 0.0F});
  body.set_angular_velocity(0.5F);
  seconds(1.0);
  EXPECT_NEAR(car.world_position().x, 2.0F, 1e-3F);
  EXPECT_EQ(car.world_position().y, 0.5F) << "height is the scene's";
  const Vec3 ahead = car.world_rotation() * Vec3(0.0F, 0.0F, 1.0F);
  EXPECT_NEAR(std::atan2(ahead.x, ahead.z), 0.5F, 1e-3F) << "positive turns from +z towards +x";

  body.set_kinematic(true);
  car.transform().position = {10.0F, 0.5F, 10.0F};
  seconds(0.1);
  EXPECT_EQ(car.world_position(), Vec3(10.0F, 0.5F, 10.0F));
  EXPECT_EQ(body.velocity(), Vec3(0.0F)) << "held means still";
  body.set_kinematic(false);
  body.set_velocity({0.0F, 0.0F, 1.0F});
  seconds(1.0);
  EXPECT_NEAR(car.world_position().z, 11.0F, 1e-3F) << "the body went with the object";
}

TEST_F(Physics, CollisionReachesBothSidesWithTheirOwnNormalAndVelocity) {
  box("wall", 3.0F, BodyKind::fixed);
  Object& car = box("car", 0.0F, BodyKind::dynamic);
  car.get<RigidBody>()->set_velocity({0.0F, 0.0F, 10.0F});
  seconds(0.5);
  Journal firsts(journal.begin(), journal.begin() + std::min<std::size_t>(2, journal.size()));
  std::sort(firsts.begin(), firsts.end());
  EXPECT_EQ(firsts, (Journal{"car hit:wall", "wall hit:car"}));

  const Collision& on_car = car.get<ContactLog>()->hits.front();
  ASSERT_FALSE(on_car.contacts.empty());
  EXPECT_NEAR(on_car.relative_velocity.z, 10.0F, 1e-3F);
  EXPECT_NEAR(on_car.contacts[0].normal.z, -1.0F, 1e-3F) << "from the wall towards the car";
  EXPECT_EQ(on_car.contacts[0].normal.y, 0.0F);
  EXPECT_NEAR(on_car.contacts[0].point.z, 2.5F, 0.05F) << "on the wall's face";
  const Collision& on_wall = p->world().find("wall")->get<ContactLog>()->hits.front();
  EXPECT_NEAR(on_wall.relative_velocity.z, -10.0F, 1e-3F);
  EXPECT_NEAR(on_wall.contacts[0].normal.z, 1.0F, 1e-3F);
}

// Fixed colliders share Box2D bodies, a body to each block of the town:
// wherever one stands (either side of the origin, far out), it is met on its
// own face, and one taken away is gone while its neighbours stay.
TEST_F(Physics, FixedCollidersAreMetWhereTheyStandAndAGoneOneIsNot) {
  for (const float start : {0.0F, -301.0F, 1000.25F}) {
    SCOPED_TRACE(start);
    journal.clear();
    Object& gone = box("gone", start + 1.5F, BodyKind::fixed);
    Object& wall = box("wall", start + 3.0F, BodyKind::fixed);
    Object& car = box("car", start, BodyKind::dynamic);
    p->frame();
    p->world().destroy(gone);
    car.get<RigidBody>()->set_velocity({0.0F, 0.0F, 10.0F});
    seconds(0.5);
    ASSERT_GE(journal.size(), 2U);
    Journal firsts(journal.begin(), journal.begin() + 2);
    std::sort(firsts.begin(), firsts.end());
    EXPECT_EQ(firsts, (Journal{"car hit:wall", "wall hit:car"}));
    EXPECT_EQ(std::count_if(journal.begin(), journal.end(),
                            [](const std::string& line) { return line.find("gone") != std::string::npos; }),
              0);
    const Collision& on_car = car.get<ContactLog>()->hits.front();
    ASSERT_FALSE(on_car.contacts.empty());
    EXPECT_NEAR(on_car.contacts[0].point.z, start + 2.5F, 0.05F) << "on the wall's face";
    p->world().destroy(car);
    p->world().destroy(wall);
    seconds(0.05);
  }
}

TEST_F(Physics, TheWorldGoesWithTheScene) {
  box("car", 0.0F, BodyKind::dynamic);
  p->frame();
  ASSERT_NE(p->physics(), nullptr);
  EXPECT_EQ(p->physics()->body_count(), 1U);
  p->scenes().load(0);
  p->frame();
  EXPECT_EQ(p->physics(), nullptr);
}

} // namespace
} // namespace tav::testing
