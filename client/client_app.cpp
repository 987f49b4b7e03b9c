#include "client/client_app.hpp"

#include "adapter/game_session.hpp"
#include "client/client_frames.hpp"
#include "client/frame_times.hpp"
#include "client/screenshot.hpp"
#include "content/scenes.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace tav::client {

namespace {
// Behind by more than this many frames, the loop drops the rest instead of
// running ever longer catch-ups.
constexpr int most_catch_up_frames = 4;

/// Runs the script's lines until it ends or says quit; returns the session's exit code.
int run_script(std::istream& script, sim::Session& session, const Process& process,
               const ClientFrames& frames, std::ostream& out) {
  std::string line;
  while (!session.quit_requested() && !frames.quit_requested(process) && std::getline(script, line)) {
    if (const auto reply = session.handle(line)) {
      out << *reply << '\n' << std::flush;
    }
  }
  out << session.summary() << '\n' << std::flush;
  return session.exit_code();
}

void play(Process& process, ClientFrames& frames) {
  using clock = std::chrono::steady_clock;
  const auto step = std::chrono::duration<double>(process.clock().frame_time());
  auto last = clock::now();
  std::chrono::duration<double> owed{0.0};
  // Until the window closes or the game ends itself (the quit confirmation);
  // the store is committed as the game asked, and once more on the way out.
  while (!frames.quit_requested(process)) {
    frames.pump_events(process);
    const auto now = clock::now();
    owed += now - last;
    last = now;
    int ran = 0;
    while (owed >= step && ran < most_catch_up_frames) {
      frames.step(process);
      owed -= step;
      ++ran;
    }
    if (owed >= step) {
      owed = std::chrono::duration<double>{0.0};
    }
    frames.draw(process);
    frames.present();
    if (ran == 0) {
      SDL_Delay(1); // without vsync, nothing else would slow the loop down
    }
  }
}

int bench(Process& process, ClientFrames& frames, int count, std::ostream& out) {
  using clock = std::chrono::steady_clock;
  std::vector<double> times;
  times.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count && !frames.quit_requested(process); ++i) {
    const auto start = clock::now();
    frames.run_frame(process);
    times.push_back(std::chrono::duration<double, std::milli>(clock::now() - start).count());
  }
  out << describe(percentiles(times), times.size()) << '\n';
  return host::exit_passed;
}
} // namespace

int run_client(const ClientOptions& options, std::ostream& out, std::ostream& err) {
  if (const auto problem = host::check_options(options.host)) {
    err << "tavlomir: " << *problem << '\n';
    return host::exit_usage;
  }
  std::ifstream script;
  if (options.script) {
    script.open(*options.script);
    if (!script) {
      err << "tavlomir: cannot read " << options.script->string() << '\n';
      return host::exit_usage;
    }
  }
  const bool unattended = options.screenshot || options.bench_frames;
  // The window and the sound outlive the game, so nothing of the game ever
  // reaches a closed device.
  std::unique_ptr<Window> window;
  try {
    window = std::make_unique<Window>(WindowOptions{1280, 720, options.fullscreen, !unattended});
  } catch (const std::exception& error) {
    err << "tavlomir: " << error.what() << '\n';
    return host::exit_no_start;
  }
  SdlAudioOutput audio;
  // The process holds the services by reference: declared before it, they
  // outlive it, though they need its log to be made.
  std::unique_ptr<DesktopServices> services;
  std::unique_ptr<Process> process;
  try {
    process = host::start_game(options.host);
  } catch (const std::exception& error) {
    err << "tavlomir: cannot start: " << error.what() << '\n';
    return host::exit_no_start;
  }
  process->audio().set_output(audio);
  services = std::make_unique<DesktopServices>(*process);
  if (!audio.heard()) {
    process->log().line("client: " + audio.silence_reason());
  }

  int status = host::exit_passed;
  {
    std::unique_ptr<ClientFrames> frames;
    try {
      frames = std::make_unique<ClientFrames>(*window, audio);
      frames->show_notices_of(*services);
    } catch (const std::exception& error) {
      err << "tavlomir: " << error.what() << '\n';
      return host::exit_no_start;
    }
    if (options.level) {
      choose_level(*process, *options.level);
    } else if (!options.script) {
      process->scenes().load(content::opening_scene);
    }
    bool script_quit = false;
    if (options.script) {
      sim::GameSession session(*process, *frames);
      status = run_script(script, session, *process, *frames, out);
      script_quit = session.quit_requested();
    }
    if (options.screenshot) {
      for (int i = 0; i < options.after_frames; ++i) {
        frames->run_frame(*process);
      }
      frames->draw(*process);
      if (const auto problem =
              write_screenshot(*options.screenshot, window->pixel_width(), window->pixel_height())) {
        err << "tavlomir: " << *problem << '\n';
        status = host::exit_no_start;
      }
    } else if (options.bench_frames) {
      status = std::max(status, bench(*process, *frames, *options.bench_frames, out));
    } else if (!script_quit && !process->quit_requested()) {
      play(*process, *frames);
    }
    try {
      process->store().commit();
    } catch (const std::exception& error) {
      err << "tavlomir: the last changes were not saved: " << error.what() << '\n';
      status = host::exit_no_start;
    }
  }
  process.reset();
  return status;
}

} // namespace tav::client
