// How the vehicle controller shapes steering: the wheel follows the input at
// a hand's pace, centres itself when let go, and full lock turns less the
// faster the vehicle goes.

#include "platform/physics.hpp"
#include "platform/vehicle.hpp"
#include "probe.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace tav::testing {
namespace {

class Steering : public ::testing::Test {
protected:
  void SetUp() override {
    Object& object = p->world().create("taxi");
    body = &object.add<RigidBody>();
    body->mass = 450.0F;
    object.add<Collider>().size = {1.4F, 1.6F, 2.6F};
    taxi = &object.add<VehicleController>();
    taxi->wheelbase = 1.82F; // vehicle 1's
    p->frame();
  }
  /// Holds these inputs for `seconds`, set anew each frame as the controls do.
  void hold(float throttle, float steer, double seconds) {
    for (double t = 0.0; t < seconds - 1e-9; t += p->clock().frame_time()) {
      taxi->set_inputs(throttle, 0.0F, steer);
      p->frame();
    }
  }
  std::unique_ptr<Process> p = fresh_process();
  RigidBody* body = nullptr;
  VehicleController* taxi = nullptr;
};

TEST_F(Steering, AHeldKeyRampsInAndALetGoCentres) {
  struct Step {
    float steer;
    double seconds;
    float low, high; ///< where the wheel may be after it
  };
  // A key gives full lock at once; the wheel takes 0.3 s to get there and
  // 0.2 s back, through the middle at the centring pace when turned over.
  const Step steps[] = {
      {1.0F, 0.1, 0.25F, 0.42F}, {1.0F, 0.25, 1.0F, 1.0F},   {0.0F, 0.1, 0.42F, 0.58F},
      {0.0F, 0.12, 0.0F, 0.0F},  {-1.0F, 0.4, -1.0F, -1.0F}, {1.0F, 0.2, -0.01F, 0.01F},
      {0.4F, 0.2, 0.4F, 0.4F},   {0.2F, 0.1, 0.2F, 0.2F},
  };
  for (const Step& s : steps) {
    hold(0.0F, s.steer, s.seconds);
    SCOPED_TRACE(s.steer);
    EXPECT_GE(taxi->wheel_position, s.low - 1e-4F);
    EXPECT_LE(taxi->wheel_position, s.high + 1e-4F);
  }
}

TEST_F(Steering, FullLockTurnsWiderTheFaster) {
  struct Case {
    float kmh;
    float least_radius, most_radius; ///< m
  };
  // At 12 km/h a tight but drivable circle; at 40 km/h a street's bend.
  const Case cases[] = {{5.0F, 3.0F, 3.8F}, {12.0F, 4.0F, 5.5F}, {25.0F, 8.0F, 11.0F}, {40.0F, 16.0F, 22.0F}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kmh);
    const float speed = c.kmh / kmh_per_ms;
    body->set_velocity(taxi->object().world_rotation() * Vec3(0.0F, 0.0F, speed));
    body->set_angular_velocity(0.0F);
    // Throttle enough to hold about the speed; 0.6 s for the wheel and the body to settle.
    for (int i = 0; i < 36; ++i) {
      body->set_velocity(taxi->object().world_rotation() * Vec3(0.0F, 0.0F, speed));
      hold(0.0F, 1.0F, p->clock().frame_time());
    }
    const float radius = glm::length(body->velocity()) / std::abs(body->angular_velocity());
    EXPECT_GE(radius, c.least_radius);
    EXPECT_LE(radius, c.most_radius);
    EXPECT_GT(body->angular_velocity(), 0.0F) << "positive steering turns right";
    hold(0.0F, 0.0F, 0.3);
  }
}

} // namespace
} // namespace tav::testing
