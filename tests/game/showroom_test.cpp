// The showroom's turntable at 0.02 s frames: how long it sinks, the turn it
// reads back on the way, the last vehicle, and a status that is not "unlock".

#include "content/game_content.hpp"
#include "content/scenes.hpp"
#include "game/showroom/DragMenuScript.hpp"
#include "game/showroom/ShowroomPlatformRotate.hpp"
#include "game/showroom/auto_manager.hpp"
#include "game/state/settings_keys.hpp"
#include "platform/physics.hpp"
#include "platform/process.hpp"
#include "platform/ui.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace tav::game {
namespace {

class Turntable : public ::testing::Test {
protected:
  // One physics step a frame.
  Turntable() : process(std::make_unique<MemoryStore>(), ProcessOptions{1, 0.02}) {
    content::install(process);
    first_time_only(process.store());
  }
  void menu() {
    ASSERT_TRUE(process.scenes().load(content::menu_scene));
    process.frame();
  }
  Object& platform() { return *process.world().find("showroom/auto_Platform"); }
  ShowroomPlatformRotate& turntable() { return *platform().get<ShowroomPlatformRotate>(); }
  ShowroomPlatformRotate_record& flags() { return process.globals().get<ShowroomPlatformRotate_record>(); }
  auto_manager& shop() { return *process.world().find_first<auto_manager>(); }
  float height() { return platform().world_position().y; }
  Vec3 turn() { return platform().transform().euler_degrees(); }
  bool model_shown(std::size_t vehicle) { return shop().veh_auto.at(vehicle)->active_self(); }

  Process process;
};

TEST_F(Turntable, SinksPastTwoIn27StepsAndPastTwoThreeQuartersIn61) {
  menu();
  turntable().nxt();
  int steps = 0;
  int past_two = 0;
  int past_swap_height = 0;
  while (!flags().ComeUp && steps < 200) {
    process.frame();
    ++steps;
    if (past_two == 0 && height() < -2.0F) {
      past_two = steps;
    }
    if (past_swap_height == 0 && height() < -2.75F) {
      past_swap_height = steps;
    }
  }
  EXPECT_EQ(past_two, 27);
  EXPECT_EQ(past_swap_height, 61);
  EXPECT_EQ(steps, 62) << "the swap comes in the next step";
}

// The turn reads back over the whole circle: the platform turns on towards
// 130 degrees while it sinks (it stalled at 89.5), and a press during the
// rise sinks it again and it comes to rest at 4.8 degrees, facing forwards.
TEST_F(Turntable, ComesToRestFacingForwardsAfterAPressDuringTheRise) {
  menu();
  turntable().nxt();
  float most = 0.0F;
  for (int i = 0; i < 200 && !flags().ComeUp; ++i) {
    process.frame();
    most = std::max(most, turn().y);
  }
  ASSERT_TRUE(flags().ComeUp);
  EXPECT_GT(most, 90.0F);
  for (int i = 0; i < 10; ++i) {
    process.frame();
  }
  turntable().pre();
  for (int i = 0; i < 200 && !flags().ComeUp; ++i) {
    process.frame();
  }
  for (int i = 0; i < 1000; ++i) {
    process.frame();
  }
  EXPECT_NEAR(turn().y, 4.8F, 0.05F);
  EXPECT_NEAR(turn().x, 0.0F, 1e-3F);
  EXPECT_NEAR(turn().z, 0.0F, 1e-3F);
  EXPECT_NEAR(height(), 0.0F, 1e-3F);
}

// At the last vehicle the platform still cycles and brings the same one back;
// a status of "Unlock" is not "unlock", so the vehicle shows as for sale.
TEST_F(Turntable, TheLastVehicleComesBackUpAndOnlyUnlockUnlocks) {
  process.store().set_int(keys::player_auto.name(), 5);
  process.store().set_string(keys::status_5.name(), "Unlock");
  menu();
  EXPECT_TRUE(model_shown(5));
  EXPECT_FALSE(shop().right->interactable);
  EXPECT_TRUE(shop().left->interactable);
  EXPECT_FALSE(shop().play->interactable);
  EXPECT_TRUE(shop().buy->object().active_self());
  turntable().nxt();
  for (int i = 0; i < 200 && !flags().ComeUp; ++i) {
    process.frame();
  }
  ASSERT_TRUE(flags().ComeUp);
  EXPECT_EQ(read(process.store(), keys::player_auto), 5);
  for (std::size_t v = 1; v <= 5; ++v) {
    EXPECT_EQ(model_shown(v), v == 5) << v;
  }
}

// The orbit camera's first frame freezes the rotation of a body on the
// camera, so no contact can turn it off its orbit.
TEST_F(Turntable, TheOrbitCameraFreezesItsBodysRotation) {
  menu();
  Object& camera = process.world().create("camera_with_body");
  camera.transform().set_euler_degrees({20.0F, 200.0F, 0.0F});
  auto& body = camera.add<RigidBody>();
  camera.add<DragMenuScript>().target = process.world().find("showroom/auto_Platform")->ref();
  ASSERT_FALSE(body.freeze_rotation);
  process.frame();
  EXPECT_TRUE(body.freeze_rotation);
  // Its yaw past a half turn is read as it is, not as its mirror.
  EXPECT_NEAR(camera.get<DragMenuScript>()->x, 200.0F, 0.5F);
  EXPECT_NEAR(camera.get<DragMenuScript>()->y, 20.0F, 1e-3F);
}

} // namespace
} // namespace tav::game
