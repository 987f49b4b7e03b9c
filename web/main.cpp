// tavlomir in the browser: the page (page/index.html) has mounted the saves
// and loaded the fonts before main runs. main starts the game and returns;
// the browser calls each frame from then on.

#include "web/web_game.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <exception>
#include <iostream>
#include <memory>

namespace {
void animation_frame(void* game) { static_cast<tav::web::WebGame*>(game)->animation_frame(); }

EM_BOOL visibility_changed(int /*type*/, const EmscriptenVisibilityChangeEvent* event, void* game) {
  static_cast<tav::web::WebGame*>(game)->set_hidden(event->hidden != 0);
  return EM_FALSE;
}

EM_JS(void, tell_page_failed, (const char* reason), { Module["tavlomirFailed"](UTF8ToString(reason)); });
extern "C" void tavlomir_page_helpers(); // page/library.js
EM_JS(void, tell_page_started, (void* game), { Module["tavlomirGame"] = game; });
} // namespace

/// page/pre.js's Module.tavlomirAsk(line): the game's answer to a looking query.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tavlomir_answer(void* game, const char* line) {
  return static_cast<tav::web::WebGame*>(game)->answer(line).c_str();
}

/// page/pre.js: the motion sensor's gravity in g along the screen's axes.
extern "C" EMSCRIPTEN_KEEPALIVE void tavlomir_tilt(void* game, float x, float y, float z) {
  static_cast<tav::web::WebGame*>(game)->set_tilt(tav::Vec3{x, y, z});
}

int main() {
  tavlomir_page_helpers();
  try {
    // The game lives as long as the page; the browser ends it with the page.
    auto* game = std::make_unique<tav::web::WebGame>().release();
    emscripten_set_visibilitychange_callback(game, EM_FALSE, visibility_changed);
    tell_page_started(game);
    emscripten_set_main_loop_arg(animation_frame, game, 0, EM_FALSE);
  } catch (const std::exception& error) {
    std::cerr << "tavlomir: cannot start: " << error.what() << '\n';
    tell_page_failed(error.what());
    return 3;
  }
  return 0;
}
