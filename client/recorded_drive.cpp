/*
 * Reads a drive's text into a list of changes, then plays that list into SDL frame by frame.
 * Parsing stops at the first bad line and returns its message in place of a drive. The player
 * walks the list once with a cursor that only moves forward, which works because the parser
 * refuses frames that go backwards.
 */
#include "client/recorded_drive.hpp"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <sstream>
#include <stdexcept>

namespace tav::client {

namespace {
// A virtual pad's raw trigger runs from -32768 (let go) to 32767 (pressed full).
constexpr Sint16 trigger_released = -32768;
constexpr Sint16 trigger_pressed = 32767;

std::string at_line(std::size_t number, const std::string& why) {
  return "line " + std::to_string(number) + ": " + why;
}
} // namespace

bool RecordedDrive::uses_pad() const {
  return std::any_of(changes.begin(), changes.end(), [](const DriveChange& c) { return c.pad; });
}

std::variant<RecordedDrive, std::string> parse_drive(std::string_view text) {
  RecordedDrive drive;
  std::istringstream lines{std::string(text)};
  std::string line;
  std::size_t number = 0;
  // Blank and comment lines are counted too, so a message's number matches the text.
  while (std::getline(lines, line)) {
    ++number;
    std::istringstream words(line);
    std::string frame;
    std::string device;
    std::string name;
    std::string state;
    std::string extra;
    // The failed read is tested first, so front() is never called on an empty word.
    if (!(words >> frame) || frame.front() == '#') {
      continue;
    }
    // Words split at spaces, so a key name holding one is refused: in "120 key Left Shift down"
    // the word "down" lands in extra.
    if (!(words >> device >> name >> state) || (words >> extra)) {
      return at_line(number, "a change is '<frame> key|pad <name> down|up'");
    }
    DriveChange change;
    const auto [end, error] = std::from_chars(frame.data(), frame.data() + frame.size(), change.frame);
    // from_chars stops at the first character that is no digit, so "12x" parses as 12 and only the
    // end check refuses it.
    if (error != std::errc{} || end != frame.data() + frame.size()) {
      return at_line(number, "'" + frame + "' is not a frame number");
    }
    if (!drive.changes.empty() && change.frame < drive.changes.back().frame) {
      return at_line(number, "frame " + frame + " comes before the line above's");
    }
    if (state != "down" && state != "up") {
      return at_line(number, "a change is 'down' or 'up', not '" + state + "'");
    }
    change.down = state == "down";
    if (device == "key") {
      change.key = SDL_GetKeyFromName(name.c_str());
      if (change.key == SDLK_UNKNOWN) {
        return at_line(number, "SDL knows no key '" + name + "'");
      }
    } else if (device == "pad") {
      change.pad = true;
      change.button = SDL_GameControllerGetButtonFromString(name.c_str());
      // SDL names triggers as axes, not buttons, so the name is looked up as both. A stick axis
      // such as "leftx" matches neither case and is refused.
      const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
      if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        change.trigger = axis;
      } else if (change.button == SDL_CONTROLLER_BUTTON_INVALID) {
        return at_line(number, "a pad has no button or trigger '" + name + "'");
      }
    } else {
      return at_line(number, "a change is made by 'key' or 'pad', not '" + device + "'");
    }
    drive.changes.push_back(change);
  }
  return drive;
}

DrivePlayer::DrivePlayer(RecordedDrive drive) : drive_(std::move(drive)) {
  if (!drive_.uses_pad()) {
    return;
  }
  device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
  joystick_ = device_ < 0 ? nullptr : SDL_JoystickOpen(device_);
  if (joystick_ == nullptr) {
    throw std::runtime_error(std::string("no virtual game controller: ") + SDL_GetError());
  }
  // Zero is the middle of the raw range and would stand for a half-pulled trigger, so both start
  // at the low end.
  SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_TRIGGERLEFT, trigger_released);
  SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, trigger_released);
}

DrivePlayer::~DrivePlayer() {
  if (joystick_ != nullptr) {
    SDL_JoystickClose(joystick_);
  }
  if (device_ >= 0) {
    SDL_JoystickDetachVirtual(device_);
  }
}

void DrivePlayer::before_frame(std::uint64_t frame) {
  // Changes of skipped frames are caught up: with changes at 10, 10 and 12, a call for 11 makes
  // the first two and a call for 12 the third.
  for (; next_ < drive_.changes.size() && drive_.changes[next_].frame <= frame; ++next_) {
    const DriveChange& change = drive_.changes[next_];
    if (!change.pad) {
      // Zeroed, so its repeat count is 0 and the press counts as a fresh one. SDL copies the event
      // into its queue, so a local is enough.
      SDL_Event event{};
      event.type = change.down ? SDL_KEYDOWN : SDL_KEYUP;
      event.key.state = change.down ? SDL_PRESSED : SDL_RELEASED;
      event.key.keysym.sym = change.key;
      event.key.keysym.scancode = SDL_GetScancodeFromKey(change.key);
      SDL_PushEvent(&event);
    } else if (joystick_ == nullptr) {
      continue;
    } else if (change.trigger != SDL_CONTROLLER_AXIS_INVALID) {
      SDL_JoystickSetVirtualAxis(joystick_, change.trigger, change.down ? trigger_pressed : trigger_released);
    } else {
      SDL_JoystickSetVirtualButton(joystick_, change.button, change.down ? 1 : 0);
    }
  }
}

} // namespace tav::client
