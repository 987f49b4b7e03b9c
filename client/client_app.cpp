#include "client/client_app.hpp"

#include "adapter/game_session.hpp"
#include "client/client_frames.hpp"
#include "client/drive_run.hpp"
#include "client/frame_times.hpp"
#include "client/screenshot.hpp"
#include "content/scenes.hpp"
#include "host/stop_signals.hpp"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tav::client {

namespace {
// Behind by more than this many frames, the loop drops the rest instead of
// running ever longer catch-ups.
constexpr int most_catch_up_frames = 4;
// How long a loop that ran no frame sleeps.
constexpr Uint32 idle_wait_ms = 1;

/// Runs the script's lines until it ends or says quit; returns the session's exit code.
int run_script(std::istream& script, sim::Session& session, const Process& process,
               const ClientFrames& frames, host::StopSignals& signals, std::ostream& out) {
  std::string line;
  while (!session.quit_requested() && !frames.quit_requested(process) && signals.arrived() == 0 &&
         std::getline(script, line)) {
    if (const auto reply = session.handle(line)) {
      out << *reply << '\n' << std::flush;
    }
  }
  out << session.summary() << '\n' << std::flush;
  return session.exit_code();
}

void play(Process& process, ClientFrames& frames, host::StopSignals& signals) {
  using clock = std::chrono::steady_clock;
  const auto step = std::chrono::duration<double>(process.clock().frame_time());
  auto last = clock::now();
  std::chrono::duration<double> owed{0.0};
  // Until the window closes or the game ends itself (the quit confirmation);
  // the store is committed as the game asked, and once more on the way out.
  while (!frames.quit_requested(process) && signals.arrived() == 0) {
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
      SDL_Delay(idle_wait_ms); // without vsync, nothing else would slow the loop down
    }
  }
}

int bench(Process& process, ClientFrames& frames, int count, host::StopSignals& signals, std::ostream& out) {
  using clock = std::chrono::steady_clock;
  std::vector<double> times;
  times.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count && !frames.quit_requested(process) && signals.arrived() == 0; ++i) {
    const auto start = clock::now();
    frames.run_frame(process);
    times.push_back(std::chrono::duration<double, std::milli>(clock::now() - start).count());
  }
  out << describe(percentiles(times), times.size()) << '\n';
  return host::exit_passed;
}
// The whole script at once, from a descriptor no opener the game spawns inherits.
std::optional<std::string> read_script(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return std::nullopt;
  }
  std::string text;
  std::array<char, 4096> chunk{};
  ssize_t got = 0;
  while ((got = ::read(fd, chunk.data(), chunk.size())) > 0) {
    text.append(chunk.data(), static_cast<std::size_t>(got));
  }
  ::close(fd);
  if (got < 0) {
    return std::nullopt;
  }
  return text;
}
} // namespace

namespace {
/// Why the client could not go on, said once on `err`; the status to return.
int refuse(std::ostream& err, const std::string& why, int status) {
  err << "tavlomir: " << why << '\n';
  return status;
}

/// The options are sound, the script (if any) is open and the drive (if
/// any) read, before anything starts.
std::optional<int> check_options(const ClientOptions& options, std::istringstream& script,
                                 std::optional<RecordedDrive>& drive, std::ostream& err) {
  if (const auto problem = host::check_options(options.host)) {
    return refuse(err, *problem, host::exit_usage);
  }
  if (options.script) {
    const auto text = read_script(*options.script);
    if (!text) {
      return refuse(err, "cannot read " + options.script->string(), host::exit_usage);
    }
    script.str(*text);
  }
  if (options.drive) {
    const auto text = read_script(*options.drive);
    if (!text) {
      return refuse(err, "cannot read " + options.drive->string(), host::exit_usage);
    }
    auto parsed = parse_drive(*text);
    if (const auto* problem = std::get_if<std::string>(&parsed)) {
      return refuse(err, options.drive->string() + ": " + *problem, host::exit_usage);
    }
    drive = std::move(std::get<RecordedDrive>(parsed));
  }
  return std::nullopt;
}

std::unique_ptr<Window> open_window(const ClientOptions& options, std::ostream& err) {
  // Pictures and timings take the whole screen and run as fast as they can.
  const bool unattended = options.screenshot || options.bench_frames;
  try {
    return std::make_unique<Window>(WindowOptions{options.fullscreen, unattended, !unattended});
  } catch (const std::exception& error) {
    refuse(err, error.what(), host::exit_no_start);
    return nullptr;
  }
}

/// The game with its warnings going to the terminal and over the window; one
/// from the opening of the store (progress moved aside) comes before the
/// window's services exist and waits in `first_notice`.
std::unique_ptr<Process> start_process(const ClientOptions& options, SdlAudioOutput& audio,
                                       std::unique_ptr<DesktopServices>& services, std::string& first_notice,
                                       std::ostream& err) {
  host::HostOptions host_options = options.host;
  host_options.warnings = [&err, &services, &first_notice](std::string_view line) {
    err << "tavlomir: " << line << '\n' << std::flush;
    if (services) {
      services->show_notice(std::string(line));
    } else if (first_notice.empty()) {
      first_notice = line;
    }
  };
  std::unique_ptr<Process> process;
  try {
    process = host::start_game(host_options);
  } catch (const std::exception& error) {
    refuse(err, std::string("cannot start: ") + error.what(), host::exit_no_start);
    return nullptr;
  }
  process->audio().set_output(audio);
  if (!audio.heard()) {
    process->log().line("client: " + audio.silence_reason());
  }
  return process;
}

/// The level asked for, or the opening scene; a script chooses its own.
void enter_first_scene(const ClientOptions& options, Process& process) {
  if (options.level) {
    host::start_level(process, *options.level);
  } else if (!options.script) {
    process.scenes().load(content::opening_scene);
  }
}

int take_screenshot(const ClientOptions& options, Process& process, ClientFrames& frames,
                    const Window& window, std::ostream& err) {
  for (int i = 0; i < options.after_frames; ++i) {
    frames.run_frame(process);
  }
  frames.draw(process);
  if (const auto problem =
          write_screenshot(*options.screenshot, window.pixel_width(), window.pixel_height())) {
    return refuse(err, *problem, host::exit_no_start);
  }
  return host::exit_passed;
}

/// The script and the drive, then a screenshot, a timing or play; returns the run's status.
int run_frames(const ClientOptions& options, std::istringstream& script,
               const std::optional<RecordedDrive>& drive, Process& process, ClientFrames& frames,
               const Window& window, host::StopSignals& signals, std::ostream& out, std::ostream& err) {
  int status = host::exit_passed;
  bool script_quit = false;
  if (options.script) {
    sim::GameSession session(process, frames);
    status = run_script(script, session, process, frames, signals, out);
    script_quit = session.quit_requested();
  }
  if (drive && !script_quit) {
    try {
      status = std::max(status, play_drive(*drive, process, frames, signals, out));
    } catch (const std::exception& error) {
      status = std::max(status, refuse(err, error.what(), host::exit_no_start));
    }
    script_quit = true; // a drive ends the run, as a script's quit does
  }
  if (options.screenshot) {
    status = std::max(status, take_screenshot(options, process, frames, window, err));
  } else if (options.bench_frames) {
    status = std::max(status, bench(process, frames, *options.bench_frames, signals, out));
  } else if (!script_quit && !process.quit_requested() && signals.arrived() == 0) {
    play(process, frames, signals);
  }
  if (const int signal = signals.arrived(); signal != 0) {
    err << "tavlomir: stopped by " << host::stop_signal_name(signal) << "; saving\n";
    status = host::exit_by_signal + signal;
  }
  return status;
}

/// The store committed once more on the way out.
int commit_last(Process& process, int status, std::ostream& err) {
  try {
    process.store().commit();
  } catch (const std::exception& error) {
    return refuse(err, std::string("the last changes were not saved: ") + error.what(), host::exit_no_start);
  }
  return status;
}
} // namespace

int run_client(const ClientOptions& options, std::ostream& out, std::ostream& err) {
  std::istringstream script;
  std::optional<RecordedDrive> drive;
  if (const auto refused = check_options(options, script, drive, err)) {
    return *refused;
  }
  // Before the window: SDL's threads then leave the stop signals to us, and
  // a stop saves and ends with the signal's status as the simulator does.
  std::unique_ptr<host::StopSignals> signals;
  try {
    signals = std::make_unique<host::StopSignals>();
  } catch (const std::system_error& error) {
    return refuse(err, error.what(), host::exit_no_start);
  }
  // The window and the sound outlive the game, so nothing of the game ever
  // reaches a closed device.
  const std::unique_ptr<Window> window = open_window(options, err);
  if (window == nullptr) {
    return host::exit_no_start;
  }
  SdlAudioOutput audio;
  // The process holds the services by reference: declared before it, they
  // outlive it, though they need its log to be made.
  std::unique_ptr<DesktopServices> services;
  std::string first_notice;
  std::unique_ptr<Process> process = start_process(options, audio, services, first_notice, err);
  if (process == nullptr) {
    return host::exit_no_start;
  }
  services = std::make_unique<DesktopServices>(*process);
  if (!first_notice.empty()) {
    services->show_notice(first_notice);
  }
  int status = host::exit_passed;
  {
    std::unique_ptr<ClientFrames> frames;
    try {
      frames = std::make_unique<ClientFrames>(*window, audio);
      frames->show_controls(options.show_controls);
      frames->show_notices_of(*services);
    } catch (const std::exception& error) {
      return refuse(err, error.what(), host::exit_no_start);
    }
    enter_first_scene(options, *process);
    status = run_frames(options, script, drive, *process, *frames, *window, *signals, out, err);
    status = commit_last(*process, status, err);
  }
  process.reset();
  return status;
}

} // namespace tav::client
