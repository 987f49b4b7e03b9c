#include "web/web_game.hpp"

#include "content/scenes.hpp"
#include "host/startup.hpp"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <exception>

namespace tav::web {

namespace {
// Behind by more than this many frames (a tab that was in the background),
// the game drops the rest instead of running ever longer catch-ups.
constexpr int most_catch_up_frames = 4;

// page/pre.js: copies /saves to IndexedDB (one transaction; a copy asked for
// while one runs follows it), and tells the page the game has ended.
EM_JS(void, copy_saves_to_indexeddb, (), { Module["tavlomirSaveFiles"](); });
EM_JS(void, tell_page_ended, (), { Module["tavlomirEnded"](); });
} // namespace

WebGame::WebGame() {
  window_ = std::make_unique<client::Window>(client::WindowOptions{.fullscreen = false, .fill_screen = true, .vsync = true});
  audio_ = std::make_unique<client::SdlAudioOutput>();
  host::HostOptions options;
  options.data_dir = saves_dir;
  process_ = host::start_game(options);
  process_->audio().set_output(*audio_);
  desktop_ = std::make_unique<client::DesktopServices>(*process_);
  web_ = std::make_unique<WebServices>(*process_, *desktop_);
  if (!audio_->heard()) {
    process_->log().line("client: " + audio_->silence_reason());
  }
  frames_ = std::make_unique<client::ClientFrames>(*window_, *audio_);
  frames_->show_notices_of(*desktop_);
  queries_ = std::make_unique<sim::GameSession>(*process_, *frames_);
  process_->scenes().load(content::opening_scene);
  copied_commits_ = process_->store().saved_commits();
  last_ms_ = emscripten_get_now();
}

WebGame::~WebGame() {
  queries_.reset();
  frames_.reset();
  process_.reset();
}

void WebGame::animation_frame() {
  if (ended_) {
    return;
  }
  Process& process = *process_;
  frames_->pump_events(process);
  const double step = process.clock().frame_time();
  const double now = emscripten_get_now();
  owed_seconds_ += (now - last_ms_) / 1000.0;
  last_ms_ = now;
  for (int ran = 0; owed_seconds_ >= step && ran < most_catch_up_frames; ++ran) {
    frames_->step(process);
    owed_seconds_ -= step;
  }
  if (owed_seconds_ >= step) {
    owed_seconds_ = 0.0;
  }
  frames_->draw(process);
  frames_->present();
  if (frames_->quit_requested(process)) {
    // The game ended itself (its quit confirmation); a page cannot close its
    // tab, so it says so and keeps the last save.
    process.store().commit();
    ended_ = true;
    tell_page_ended();
  }
  save_to_browser();
}

void WebGame::set_hidden(bool hidden) {
  if (ended_) {
    return;
  }
  process_->send_to_background(hidden);
  if (hidden) {
    try {
      process_->store().commit();
    } catch (const std::exception& error) {
      process_->log().line(std::string("web: the last changes were not saved: ") + error.what());
    }
    copy_saves_to_indexeddb();
    copied_commits_ = process_->store().saved_commits();
  } else {
    last_ms_ = emscripten_get_now(); // the hidden time is not owed
  }
}

const std::string& WebGame::answer(std::string_view line) {
  // Nothing that runs frames: the browser runs them.
  static constexpr std::array<std::string_view, 7> allowed{"state", "object",  "expect", "hash",
                                                           "tree",  "vehicle", "store"};
  const std::string_view word = line.substr(0, line.find(' '));
  if (std::find(allowed.begin(), allowed.end(), word) == allowed.end()) {
    answer_ =
        R"({"ok":false,"error":"the page answers only state, object, expect, hash, tree, vehicle and store"})";
  } else {
    answer_ = queries_->handle(line).value_or("");
  }
  return answer_;
}

void WebGame::save_to_browser() {
  const std::uint64_t commits = process_->store().saved_commits();
  if (commits != copied_commits_) {
    copied_commits_ = commits;
    copy_saves_to_indexeddb();
  }
}

} // namespace tav::web
