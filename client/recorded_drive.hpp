#pragma once
// A recorded drive played in the window through real SDL events: key
// presses and releases pushed on SDL's queue, a pad's buttons and triggers
// set on SDL's virtual game controller (attached for the drive), each before
// the frame it was recorded for, so the window's own input takes them as a
// player's. The format, and how tests/drives/make_drive makes one, are in
// docs/recorded_drives.md.
//
//   # a comment
//   <frame> key <SDL key name> down|up        e.g.  120 key Up down
//   <frame> pad <SDL button or trigger> down|up      300 pad lefttrigger up

#include <SDL_gamecontroller.h>
#include <SDL_joystick.h>
#include <SDL_keycode.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tav::client {

struct DriveChange {
  std::uint64_t frame = 0; ///< frames since the level started, from 0
  bool pad = false;
  SDL_Keycode key = SDLK_UNKNOWN;
  SDL_GameControllerButton button = SDL_CONTROLLER_BUTTON_INVALID;
  SDL_GameControllerAxis trigger = SDL_CONTROLLER_AXIS_INVALID;
  bool down = false;
};

struct RecordedDrive {
  std::vector<DriveChange> changes; ///< in frame order
  [[nodiscard]] bool uses_pad() const;
  [[nodiscard]] std::uint64_t last_frame() const { return changes.empty() ? 0 : changes.back().frame; }
};

/// The drive `text` records, or why it is not one (with its line number).
[[nodiscard]] std::variant<RecordedDrive, std::string> parse_drive(std::string_view text);

class DrivePlayer {
public:
  /// Attaches SDL's virtual game controller when the drive uses a pad
  /// (after SDL's game controller subsystem started); throws when SDL refuses.
  explicit DrivePlayer(RecordedDrive drive);
  ~DrivePlayer();
  DrivePlayer(const DrivePlayer&) = delete;
  DrivePlayer& operator=(const DrivePlayer&) = delete;

  /// Makes the changes recorded for `frame`, before its events are taken.
  void before_frame(std::uint64_t frame);
  [[nodiscard]] const RecordedDrive& drive() const { return drive_; }

private:
  RecordedDrive drive_;
  std::size_t next_ = 0;
  int device_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

} // namespace tav::client
