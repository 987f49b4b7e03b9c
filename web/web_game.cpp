#include "web/web_game.hpp"

#include "content/scenes.hpp"
#include "host/startup.hpp"
#include "platform/object.hpp"
#include "platform/ui.hpp"
#include "platform/vehicle.hpp"
#include "sim/views.hpp"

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
// clang-format off
// page/pre.js: the screen kept awake (the Wake Lock API) while a level plays.
EM_JS(void, keep_screen_awake, (int awake), { Module["tavlomirKeepAwake"](awake != 0); });
// For the page's tests and the benchmark's report.
EM_JS(void, tell_page_scene_scale, (float scale), { Module["tavlomirSceneScale"] = scale; });
EM_JS(float, device_pixel_ratio, (), { return (typeof devicePixelRatio == "number" && devicePixelRatio) || 1.0; });
// page/library.js: SDL reads it on the resize, and sizes the canvas by it.
EM_JS(void, set_canvas_ratio, (float ratio, int resize), {
  Module["tavlomirCanvasRatio"] = ratio;
  if (resize) {
    window.dispatchEvent(new Event("resize"));
  }
});
// clang-format on
} // namespace

WebGame::WebGame() {
  resolution_.set_device_ratio(device_pixel_ratio());
  shown_canvas_ = resolution_.canvas_ratio();
  set_canvas_ratio(shown_canvas_, 0);
  window_ = std::make_unique<client::Window>(
      client::WindowOptions{.fullscreen = false, .fill_screen = true, .vsync = true});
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
  if (last_frame_ms_ > 0.0) {
    resolution_.frame_took(now - last_frame_ms_);
  }
  last_frame_ms_ = now;
  for (int ran = 0; owed_seconds_ >= step && ran < most_catch_up_frames; ++ran) {
    frames_->step(process);
    owed_seconds_ -= step;
  }
  if (owed_seconds_ >= step) {
    owed_seconds_ = 0.0;
  }
  draw_scaled();
  frames_->present();
  // A level in play: not paused (its time all but stopped), not ended, not in the background.
  constexpr float paused_below = 0.01F;
  const bool playing = process.scenes().active_index() == content::level_scene && !process.in_background() &&
                       process.clock().time_scale() > paused_below;
  if (playing != kept_awake_) {
    kept_awake_ = playing;
    keep_screen_awake(playing ? 1 : 0);
  }
  if (frames_->quit_requested(process)) {
    // The game ended itself (its quit confirmation); a page cannot close its
    // tab, so it says so and keeps the last save.
    process.store().commit();
    ended_ = true;
    tell_page_ended();
  }
  save_to_browser();
}

void WebGame::draw_scaled() {
  resolution_.set_device_ratio(device_pixel_ratio());
  if (resolution_.canvas_ratio() != shown_canvas_) {
    shown_canvas_ = resolution_.canvas_ratio();
    set_canvas_ratio(shown_canvas_, 1);
  }
  if (resolution_.scale() != shown_scale_) {
    shown_scale_ = resolution_.scale();
    tell_page_scene_scale(shown_scale_);
  }
  frames_->set_scene_scale(shown_scale_);
  frames_->draw(*process_);
}

void WebGame::set_tilt(Vec3 acceleration) {
  Input& input = process_->input();
  input.acceleration = acceleration;
  input.tilt_available = true;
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

namespace {
/// The widget rect of whichever control or widget the object has.
const UiRect* widget_rect(Object& object) {
  if (const auto* b = object.get<Button>()) {
    return &b->rect;
  }
  if (const auto* h = object.get<HoldButton>()) {
    return &h->rect;
  }
  if (const auto* t = object.get<Toggle>()) {
    return &t->rect;
  }
  if (const auto* s = object.get<Slider>()) {
    return &s->rect;
  }
  if (const auto* w = object.get<SteeringWheel>()) {
    return &w->rect;
  }
  return nullptr;
}
} // namespace

std::string WebGame::placed(std::string_view path) {
  try {
    Object& object = sim::find_object(process_->world(), path);
    const UiRect* rect = widget_rect(object);
    if (rect == nullptr) {
      return R"({"ok":false,"error":"no widget there"})";
    }
    const UiRect at = placed_rect(object, *rect, process_->input().screen);
    return "{\"ok\":true,\"x\":" + std::to_string(at.x) + ",\"y\":" + std::to_string(at.y) +
           ",\"w\":" + std::to_string(at.w) + ",\"h\":" + std::to_string(at.h) + "}";
  } catch (const std::exception&) {
    return R"({"ok":false,"error":"no such object"})";
  }
}

const std::string& WebGame::answer(std::string_view line) {
  // Nothing that runs frames: the browser runs them.
  static constexpr std::array<std::string_view, 7> allowed{"state", "object",  "expect", "hash",
                                                           "tree",  "vehicle", "store"};
  const std::string_view word = line.substr(0, line.find(' '));
  // Where a widget is on the page now, in CSS pixels: where a finger lands on it.
  if (word == "placed" && line.size() > 7) {
    answer_ = placed(line.substr(7));
    return answer_;
  }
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
