// A game controller as SDL's virtual one: plugged in while the game runs, its
// stick, d-pad and triggers become the driving axes beside the keys, Start
// pauses, and pulled out it leaves the keys alone.

#include "client/gamepads.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tav::client {
namespace {

class VirtualPad : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    pads = std::make_unique<Gamepads>();
    device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    release_triggers();
    pump();
  }
  void TearDown() override {
    if (joystick != nullptr) {
      SDL_JoystickClose(joystick);
    }
    pads.reset();
    SDL_Quit();
  }
  // A virtual pad's raw trigger axis runs from -32768 (let go) to 32767; the
  // game controller API reads that as 0 to 32767, as for a real pad.
  void release_triggers() {
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, released);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, released);
  }
  static constexpr Sint16 released = -32768;
  /// Hands SDL's events to the pads; whether one asked for a pause.
  bool pump() {
    SDL_JoystickUpdate();
    bool paused = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      paused = pads->handle(event) || paused;
    }
    return paused;
  }
  /// The axes of a frame with these keys held and what the pad holds now.
  Input frame(float key_horizontal = 0.0F, float key_vertical = 0.0F) {
    Input input;
    input.set_axis(std::string(axis_names::horizontal), key_horizontal);
    input.set_axis(std::string(axis_names::vertical), key_vertical);
    input.set_axis(std::string(axis_names::brake), 0.0F);
    pads->apply(input);
    return input;
  }
  std::unique_ptr<Gamepads> pads;
  int device = -1;
  SDL_Joystick* joystick = nullptr;
};

TEST_F(VirtualPad, ItsStickPadAndTriggersDriveLikeTheKeys) {
  EXPECT_EQ(pads->connected(), 1U);
  struct Case {
    const char* name;
    Sint16 stick;
    bool dpad_left, dpad_right;
    Sint16 right_trigger, left_trigger;
    float horizontal, vertical, brake;
  };
  const Case cases[] = {
      {"at rest", 0, false, false, released, released, 0.0F, 0.0F, 0.0F},
      {"a resting stick's lean", 4000, false, false, released, released, 0.0F, 0.0F, 0.0F},
      {"stick full right", 32767, false, false, released, released, 1.0F, 0.0F, 0.0F},
      {"stick full left", -32768, false, false, released, released, -1.0F, 0.0F, 0.0F},
      {"d-pad left", 0, true, false, released, released, -1.0F, 0.0F, 0.0F},
      {"d-pad right", 0, false, true, released, released, 1.0F, 0.0F, 0.0F},
      {"right trigger: gas", 0, false, false, 32767, released, 0.0F, 1.0F, 0.0F},
      {"half the right trigger", 0, false, false, 0, released, 0.0F, 0.47F, 0.0F},
      {"left trigger: brake", 0, false, false, released, 32767, 0.0F, 0.0F, 1.0F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, c.stick);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, c.right_trigger);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, c.left_trigger);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, c.dpad_left ? 1 : 0);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, c.dpad_right ? 1 : 0);
    EXPECT_FALSE(pump());
    const Input input = frame();
    EXPECT_NEAR(input.axis(axis_names::horizontal), c.horizontal, 1e-4F);
    EXPECT_NEAR(input.axis(axis_names::vertical), c.vertical, 0.01F);
    EXPECT_NEAR(input.axis(axis_names::brake), c.brake, 1e-4F);
  }
  // Half a stick steers half; the keys and the pad together never exceed full lock.
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 19660);
  release_triggers();
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0);
  pump();
  EXPECT_NEAR(frame().axis(axis_names::horizontal), 0.5F, 0.01F);
  EXPECT_EQ(frame(1.0F).axis(axis_names::horizontal), 1.0F);
  EXPECT_EQ(frame(0.0F, -1.0F).axis(axis_names::vertical), -1.0F) << "the reverse key still reverses";
}

TEST_F(VirtualPad, StartPausesAndAPulledOutPadLeavesTheKeys) {
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 1);
  EXPECT_TRUE(pump());
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 0);
  EXPECT_FALSE(pump());
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  pump();
  EXPECT_EQ(frame().axis(axis_names::vertical), 1.0F);

  SDL_JoystickClose(joystick);
  joystick = nullptr;
  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
  pump();
  EXPECT_EQ(pads->connected(), 0U);
  EXPECT_EQ(frame(-1.0F).axis(axis_names::horizontal), -1.0F);
  EXPECT_EQ(frame().axis(axis_names::vertical), 0.0F);

  // Plugged in again, it drives again.
  device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                     SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0);
  joystick = SDL_JoystickOpen(device);
  release_triggers();
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  pump();
  EXPECT_EQ(pads->connected(), 1U);
  EXPECT_EQ(frame().axis(axis_names::horizontal), -1.0F);
}

} // namespace
} // namespace tav::client
