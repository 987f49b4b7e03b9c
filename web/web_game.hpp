#pragma once
// The game in a browser tab: the desktop client's window, frames and sound
// on emscripten's SDL2, driven by the browser's animation frames instead of
// a loop of our own (no Asyncify: each call returns to the browser). Game
// frames run at the fixed frame time, as many as the wall clock owes. The
// store lives in /saves, which the page mounts on IndexedDB; after each
// commit that saved something, and when the tab is hidden, the page copies
// it there. The canvas and, within it, the 3D scene are drawn at the
// densities the frame times allow (client/dynamic_resolution.hpp).

#include "client/client_frames.hpp"
#include "client/desktop_services.hpp"
#include "client/dynamic_resolution.hpp"
#include "client/sdl_audio.hpp"
#include "client/window.hpp"
#include "platform/process.hpp"
#include "web/web_services.hpp"

#include "adapter/game_session.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tav::web {

/// Where the page mounts IndexedDB-backed storage (page/pre.js).
inline constexpr const char* saves_dir = "/saves";

class WebGame {
public:
  /// Opens the window and the store and loads the opening scene; throws when it cannot.
  WebGame();
  WebGame(const WebGame&) = delete;
  WebGame& operator=(const WebGame&) = delete;
  ~WebGame();

  /// One animation frame of the browser.
  void animation_frame();
  /// The device's motion sensor: gravity in g along the screen's axes as it
  /// is shown (x right, y up, z out of the screen; page/pre.js turns the
  /// device's axes by the screen's orientation), as the game reads its tilt.
  void set_tilt(Vec3 acceleration);
  /// The tab was hidden or shown again: the game pauses as on a phone, and the store is saved.
  void set_hidden(bool hidden);
  [[nodiscard]] bool ended() const { return ended_; }
  /// The simulator's answer to state, object, expect, hash, tree, vehicle
  /// and store (the page's tests set the store as the e2e scripts do; a
  /// page's own script could as well edit IndexedDB), and `placed <path>`:
  /// where that widget is on the page now. Commands that run frames are
  /// refused: the browser runs them.
  [[nodiscard]] const std::string& answer(std::string_view line);

private:
  void save_to_browser();
  [[nodiscard]] std::string placed(std::string_view path);
  /// The frame, with the canvas and the 3D scene as fine as the frame times allow.
  void draw_scaled();

  // Declared in the order they must outlive each other: the window and the
  // sound outlive the game, the services the process that holds them.
  std::unique_ptr<client::Window> window_;
  std::unique_ptr<client::SdlAudioOutput> audio_;
  std::unique_ptr<client::DesktopServices> desktop_;
  std::unique_ptr<WebServices> web_;
  std::unique_ptr<Process> process_;
  std::unique_ptr<client::ClientFrames> frames_;
  std::unique_ptr<sim::GameSession> queries_;
  std::string answer_;
  client::DynamicResolution resolution_;
  float shown_scale_ = 0.0F;
  float shown_canvas_ = 0.0F;
  double last_ms_ = 0.0;
  double last_frame_ms_ = 0.0;
  double owed_seconds_ = 0.0;
  std::uint64_t copied_commits_ = 0;
  bool ended_ = false;
  bool kept_awake_ = false;
};

} // namespace tav::web
