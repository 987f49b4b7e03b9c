// A recorded drive's text as the window reads it, and the keys that answer
// the level's popups for a player without a pointer.

#include "client/button_keys.hpp"
#include "client/recorded_drive.hpp"
#include "game/state/game_stats.hpp"
#include "game/vehicle/dashboard_inputs.hpp"
#include "host/level_start.hpp"
#include "host/startup.hpp"
#include "platform/object.hpp"
#include "platform/process.hpp"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace tav::client {
namespace {

// Six lines give four changes: the comment line and the blank one count for nothing, and the two
// entries at frame 12 both stay, in their written order.
TEST(RecordedDrive, ReadsKeysButtonsAndTriggers) {
  const auto parsed = parse_drive("# made by hand\n"
                                  "\n"
                                  "0 key Up down\n"
                                  "6 pad lefttrigger down\n"
                                  "12 pad dpleft down\n"
                                  "12 key Return up\n");
  // The message after the assertion is evaluated only on failure, when the variant holds the error
  // text; on success that std::get would throw.
  ASSERT_TRUE(std::holds_alternative<RecordedDrive>(parsed)) << std::get<std::string>(parsed);
  const RecordedDrive& drive = std::get<RecordedDrive>(parsed);
  ASSERT_EQ(drive.changes.size(), 4U);
  EXPECT_EQ(drive.changes[0].key, SDLK_UP);
  EXPECT_TRUE(drive.changes[0].down);
  // SDL reports triggers as axes, not buttons, so a trigger has a field apart from `button`.
  EXPECT_EQ(drive.changes[1].trigger, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
  EXPECT_EQ(drive.changes[2].button, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_EQ(drive.changes[3].key, SDLK_RETURN);
  EXPECT_FALSE(drive.changes[3].down);
  EXPECT_TRUE(drive.uses_pad());
  EXPECT_EQ(drive.last_frame(), 12U);
}

// A refused text yields a string instead of a drive. Each case looks for a fragment of that
// string, so the rest of the wording may change freely.
TEST(RecordedDrive, RefusesWhatIsNoChangeWithItsLine) {
  struct Case {
    const char* text;
    const char* says;
  };
  const Case cases[] = {
      {"0 key Up\n", "line 1: a change is"},
      {"0 key Up down now\n", "line 1: a change is"},
      {"x key Up down\n", "line 1: 'x' is not a frame number"},
      {"-1 key Up down\n", "is not a frame number"},
      {"6 key Up down\n2 key Up up\n", "line 2: frame 2 comes before"},
      {"0 key Up held\n", "'down' or 'up'"},
      {"0 key NoSuchKey down\n", "SDL knows no key 'NoSuchKey'"},
      {"0 pad leftx down\n", "no button or trigger 'leftx'"},
      {"0 mouse left down\n", "'key' or 'pad', not 'mouse'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = parse_drive(c.text);
    // This has to be fatal: if a text were accepted, the std::get below would throw.
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
    EXPECT_NE(std::get<std::string>(parsed).find(c.says), std::string::npos) << std::get<std::string>(parsed);
  }
}

// A path that finds no object counts as inactive, so a false result alone doesn't prove that the
// object exists.
bool active(const World& world, std::string_view path) {
  const Object* object = world.find(path);
  return object != nullptr && object->active_in_hierarchy();
}

// F (a pad's Y) opens the fuel popup from the low-fuel warning, Return (A)
// buys, and Return pays a fine; with nothing of theirs showing they press nothing.
TEST(ButtonKeys, AnswerTheFuelAndFinePopups) {
  host::HostOptions options;
  options.memory_store = true;
  auto process = host::start_game(options);
  ASSERT_TRUE(host::start_level(*process, host::LevelChoice{}));
  for (int i = 0; i < 2; ++i) {
    process->frame();
  }
  World& world = process->world();
  // With no popup up, both keys must report false; this shows that the later true results come
  // from what is on screen.
  EXPECT_FALSE(press_button_key(world, "F"));
  EXPECT_FALSE(press_button_key(world, "Return"));

  process->globals().get<game::DashboardInputs_record>().f_l = 0.12F;
  process->globals().get<game::game_stats_record>().current_gas = 0.12F;
  for (int i = 0; i < 120; ++i) {
    process->frame();
  }
  // Fatal, because the presses below need the warning to be showing.
  ASSERT_TRUE(active(world, "hud/warn/low_fuel"));
  EXPECT_FALSE(press_button_key(world, "Up")) << "a driving key presses no button";
  // The third argument goes with the pad's button names; keyboard names are passed without it.
  EXPECT_TRUE(press_button_key(world, "y", true));
  EXPECT_TRUE(active(world, "hud/fuel_pop"));
  // No frame runs between the presses, so opening, buying and closing must each take effect within
  // the press itself.
  EXPECT_TRUE(press_button_key(world, "a", true));
  EXPECT_FALSE(active(world, "hud/fuel_pop"));
  EXPECT_EQ(process->globals().get<game::game_stats_record>().current_gas, 1.0F);
  process->frame();

  // The popup is switched on directly, so no speeding has to be played out first. The fuel popup
  // is already closed, leaving Return the fine to answer.
  world.find("hud/fine_pop")->set_active(true);
  EXPECT_FALSE(press_button_key(world, "F")) << "F is no answer to a fine";
  EXPECT_TRUE(press_button_key(world, "Return"));
  EXPECT_FALSE(active(world, "hud/fine_pop"));
}

} // namespace
} // namespace tav::client
