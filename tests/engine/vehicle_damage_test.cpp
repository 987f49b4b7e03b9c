// The collision damage hook of the vehicle controller, one case per row.

#include "platform/audio.hpp"
#include "platform/physics.hpp"
#include "platform/vehicle.hpp"
#include "probe.hpp"

#include <gtest/gtest.h>

namespace tav::testing {
namespace {

struct DamageCase {
  // Becomes the test's name, so it must be unique and hold only letters, digits and underscores.
  const char* name;
  Vec3 velocity; ///< relative, in the vehicle's frame (it faces +z)
  Vec3 normal;   ///< of the first contact, in the vehicle's frame
  bool has_contact;
  bool damage_enabled;
  bool reported; ///< is_damage raised
  float rate;    ///< damage_rate when reported
  bool crash_sound;
  int dents;
};

// One over the square root of two, so that a normal with two such components has length 1.
constexpr float s = 0.70710678F;

// The rates fit |dot(velocity, normal)| * (1 - |normal.y|): half_vertical gives 7.0711 * (1 -
// 0.7071) = 2.0711. Reporting goes by the relative speed, not by this rate, so scraping_side is
// reported with 0. Only rows whose rate reaches 3 leave a dent.
const DamageCase damage_cases[] = {
    {"head_on_level", {0, 0, 10}, {0, 0, -1}, true, true, true, 10.0F, true, 1},
    {"just_below_minimum", {0, 0, 2.99F}, {0, 0, -1}, true, true, false, 0.0F, false, 0},
    {"at_the_minimum", {0, 0, 3}, {0, 0, -1}, true, true, true, 3.0F, true, 1},
    {"no_contact_point", {0, 0, 10}, {0, 0, -1}, false, true, false, 0.0F, false, 0},
    {"along_the_up_axis", {0, 0, 10}, {0, 1, 0}, true, true, true, 0.0F, true, 0},
    {"half_vertical", {0, 0, 10}, {0, s, -s}, true, true, true, 2.0711F, true, 0},
    {"glancing_45", {0, 0, 10}, {s, 0, -s}, true, true, true, 7.0711F, true, 1},
    {"scraping_side", {0, 0, 10}, {1, 0, 0}, true, true, true, 0.0F, true, 0},
    {"damage_off", {0, 0, 10}, {0, 0, -1}, true, false, false, 0.0F, true, 0},
};

class DamageHook : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamageHook, FollowsTheRule) {
  const DamageCase& c = GetParam();
  auto p = fresh_process();
  Object& taxi = p->world().create("taxi");
  // Turned and tilted, so the rule must work in the vehicle's own frame.
  const Quat pose = glm::angleAxis(1.0F, Vec3(0, 1, 0)) * glm::angleAxis(0.1F, Vec3(1, 0, 0));
  taxi.transform().rotation = pose;
  auto& vehicle = taxi.add<VehicleController>();
  vehicle.min_collision_force = 3.0F;
  vehicle.damage_enabled = c.damage_enabled;
  auto& sound = p->world().create("crash", &taxi).add<AudioSource>();
  vehicle.crash_sound = taxi.find_child("crash")->ref_to(sound);

  Collision hit;
  // Velocity and normal are both turned by the pose into world directions; the hook must undo that
  // turn, or the tilted taxi's up axis would no longer match the table's.
  hit.relative_velocity = pose * c.velocity;
  if (c.has_contact) {
    hit.contacts.push_back({taxi.world_position(), pose * c.normal});
  }
  vehicle.on_collision(hit);

  const auto& report = p->globals().get<VehicleDamageRecord>();
  EXPECT_EQ(report.is_damage, c.reported);
  // A row that reports nothing expects 0, the rate of an untouched record, which holds because
  // each row has its own process.
  EXPECT_NEAR(report.damage_rate, c.rate, 1e-3F);
  EXPECT_EQ(sound.playing(), c.crash_sound);
  EXPECT_EQ(vehicle.dents, c.dents);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamageHook, ::testing::ValuesIn(damage_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DamageReport, EveryReportOverwritesTheRate) {
  auto p = fresh_process();
  auto& vehicle = p->world().create("taxi").add<VehicleController>();
  // The weaker hit comes second: 5 must replace 20, so the record holds the latest rate, not the
  // largest or the sum.
  for (const float speed : {20.0F, 5.0F}) {
    vehicle.on_collision(Collision{nullptr, {0, 0, speed}, {{Vec3(0.0F), {0, 0, -1}}}});
  }
  EXPECT_EQ(p->globals().get<VehicleDamageRecord>().damage_rate, 5.0F);
}

} // namespace
} // namespace tav::testing
