// The game's hooks in the on-screen controls, and a drive through the level.

#include "level_fixture.hpp"

#include "game/passengers/vehicle_markers.hpp"
#include "platform/animation.hpp"
#include "platform/vehicle.hpp"

namespace tav::game::testing {
namespace {

// Runs the real level with vehicle 1 and a full tank. The stored vehicle number and the fuel must
// be set before the level starts, and the pointers are looked up only afterwards, since the
// vehicle comes into being with the level.
class Driving : public LevelFixture {
protected:
  void SetUp() override {
    write(store(), keys::player_auto, 1);
    stats().current_gas = 1.0F;
    start_level();
    frames(1);
    controls = object("driving_controls").get<DrivingControls>();
    taxi = object("vehicle_1(Clone)").get<VehicleController>();
  }
  HoldButton& button(const char* name) {
    return *object(std::string("driving_controls/") + name).get<HoldButton>();
  }
  /// One frame with exactly these buttons held.
  void hold(std::initializer_list<const char*> names) {
    // Without this, buttons from an earlier call would stay down and add to the new ones.
    controls->release_all();
    for (const char* name : names) {
      button(name).hold();
    }
    frames(1);
  }
  DrivingControls* controls = nullptr;
  VehicleController* taxi = nullptr;
};

// Each step holds a pedal and a direction together, so one frame shows both that the pedal is cut
// and that the steering still answers. The fuel is checked per frame: filling the tank needs no
// new start.
TEST_F(Driving, AnEmptyTankKillsThePedalsButNotTheSteering) {
  stats().current_gas = 0.0F;
  hold({"gas", "right"});
  EXPECT_EQ(taxi->throttle, 0.0F);
  EXPECT_EQ(taxi->steer, 1.0F);
  hold({"brake", "left"});
  EXPECT_EQ(taxi->brake, 0.0F);
  EXPECT_EQ(taxi->steer, -1.0F);

  stats().current_gas = 1.0F; // a refuel
  hold({"gas"});
  EXPECT_EQ(taxi->throttle, 1.0F) << "back at once";
  hold({"brake"});
  EXPECT_EQ(taxi->brake, 1.0F);
}

TEST_F(Driving, KeysPressTheControlsAndObeyTheirRules) {
  // The desktop host sets the key axes before each frame; they last one frame.
  const auto keys = [&](float vertical, float horizontal, float brake) {
    process.input().set_axis(std::string(axis_names::vertical), vertical);
    process.input().set_axis(std::string(axis_names::horizontal), horizontal);
    process.input().set_axis(std::string(axis_names::brake), brake);
    frames(1);
  };
  // A key to the left gives steer -1 but driver turn 1; the figure's turn has the opposite sign to
  // the steering.
  keys(1.0F, -1.0F, 0.0F);
  EXPECT_EQ(taxi->throttle, 1.0F);
  EXPECT_EQ(taxi->steer, -1.0F);
  EXPECT_EQ(controls->driver_turn, 1);
  keys(-1.0F, 0.0F, 0.0F); // back: the brake, which reverses below walking pace
  EXPECT_EQ(taxi->throttle, 0.0F);
  EXPECT_EQ(taxi->brake, 1.0F);
  // No axis is set for this frame, so the key counts as released and must not leave the brake on.
  frames(1);
  EXPECT_EQ(taxi->brake, 0.0F) << "let go with the key";
  // Keys follow the same fuel rule as the buttons: all three axes are pressed, but only the
  // steering gets through.
  stats().current_gas = 0.0F;
  keys(1.0F, 1.0F, 1.0F);
  EXPECT_EQ(taxi->throttle, 0.0F);
  EXPECT_EQ(taxi->brake, 0.0F);
  EXPECT_EQ(taxi->steer, 1.0F);
}

// Tilt chosen: the stored choice and the input settings stay as the level
// manager wrote them, but only a device with a tilt sensor steers by it.
// Without one the arrows are there and steer; the keys steer in every case.
TEST_F(Driving, TiltChosenWithoutASensorLeavesTheArrowsAndKeysSteering) {
  struct Case {
    bool sensor;
    bool arrows_shown;
    float arrow_steer; ///< what holding the right arrow gives
    float tilt_steer;  ///< what a tilt to the right gives
  };
  for (const Case c : {Case{false, true, 1.0F, 0.0F}, Case{true, false, 0.0F, 1.0F}}) {
    SCOPED_TRACE(c.sensor ? "with a sensor" : "without a sensor");
    controls->input.steer_by_tilt = true;
    controls->input.steer_by_wheel = false;
    process.input().tilt_available = c.sensor;
    process.input().acceleration = {0.0F, -1.0F, 0.0F};
    hold({});
    EXPECT_EQ(object("driving_controls/right").active_self(), c.arrows_shown);
    EXPECT_EQ(object("driving_controls/left").active_self(), c.arrows_shown);
    if (c.arrows_shown) {
      hold({"right"});
      EXPECT_EQ(taxi->steer, c.arrow_steer);
    }
    process.input().acceleration = {2.0F, -0.5F, 0.0F};
    hold({});
    EXPECT_EQ(taxi->steer, c.tilt_steer);
    process.input().acceleration = {0.0F, -1.0F, 0.0F};
    process.input().set_axis(std::string(axis_names::horizontal), -1.0F);
    frames(1);
    EXPECT_EQ(taxi->steer, -1.0F) << "the keys steer";
    EXPECT_TRUE(controls->input.steer_by_tilt) << "the setting stays";
  }
}

// Left wins when both directions are held. The closing row with no button checks that the figure
// returns to 0 after a right turn.
TEST_F(Driving, TheDriverTurnsWithTheButtons) {
  const struct {
    std::initializer_list<const char*> held;
    std::int32_t turn;
  } cases[] = {{{"left"}, 1}, {{"left", "right"}, 1}, {{"right"}, -1}, {{}, 0}};
  const dri* marker = process.world().find_first<dri>();
  ASSERT_NE(marker, nullptr) << "the level has a driver figure";
  const Object* figure = &marker->object();
  // Makes sure that the animator read below is the one the controls drive.
  ASSERT_EQ(controls->driver.get(), figure->get<Animator>());
  for (const auto& c : cases) {
    hold(c.held);
    EXPECT_EQ(controls->driver_turn, c.turn) << c.held.size() << " held";
    EXPECT_EQ(figure->get<Animator>()->get_integer("turn"), c.turn) << c.held.size() << " held";
  }
}

// One down event must keep the pedal held for all 30 frames, with no repeated events, until the up
// event releases it. The point is the middle of the button's own rectangle, so the test does not
// depend on the screen layout.
TEST_F(Driving, PointerDownHoldsAndPointerUpLetsGo) {
  const UiRect gas = button("gas").rect;
  const Vec2 on_gas{gas.x + gas.w / 2, gas.y + gas.h / 2};
  process.input().pointer_events.push_back({PointerPhase::down, on_gas});
  frames(30);
  EXPECT_EQ(controls->throttle_input, 1.0F) << "held between the events";
  EXPECT_GT(taxi->speed_kmh, 5.0F);
  process.input().pointer_events.push_back({PointerPhase::up, on_gas});
  frames(1);
  EXPECT_EQ(controls->throttle_input, 0.0F);
}

// The same drive from the same seed lands in the same state, bit for bit.
std::uint64_t drive_and_hash(std::uint64_t seed) {
  Process p(std::make_unique<MemoryStore>(), ProcessOptions{seed, 1.0 / 60.0});
  content::install(p);
  first_time_only(p.store());
  write(p.store(), keys::player_auto, 2);
  p.globals().get<game_stats_record>().current_gas = 1.0F;
  p.scenes().load(content::level_scene);
  p.frame();
  p.frame();
  auto& controls = *p.world().find_first<DrivingControls>();
  const auto run = [&p](int count) {
    for (int i = 0; i < count; ++i) {
      p.frame();
    }
  };
  controls.gas->hold();
  run(300);
  controls.right->hold(0.6F);
  run(120);
  controls.release_all();
  controls.brake->hold();
  run(200);
  const Object* taxi = p.world().find("vehicle_2(Clone)");
  EXPECT_GT(glm::length(taxi->world_position() - Vec3(4.0F, 0.5F, -14.0F)), 30.0F) << "it drove";
  return p.state_hash();
}

// Each call builds its own process and memory store, so the runs share no game state. Both play
// the same 620 frames of gas, a partial right turn and braking. The hashes must be equal, with no
// tolerance, and the distance check in the helper keeps a taxi that never moved from passing.
TEST(DrivingDeterminism, SameSeedSameDriveSameHash) { EXPECT_EQ(drive_and_hash(7), drive_and_hash(7)); }

} // namespace
} // namespace tav::game::testing
