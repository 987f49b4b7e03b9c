// tavlomir-sim: the game, headless, driven by a script. See docs/scripting.md.

#include "host/autopilot_run.hpp"
#include "host/headless.hpp"
#include "host/startup.hpp"
#include "platform/portable.hpp"

#include <CLI/CLI.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <csignal>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>

namespace {

// Text validators: CLI11's own conversions accept forms a script author does
// not mean (a seed too big for 64 bits, "0x1" as a frame time).
std::string whole_number_error(const std::string& text) {
  // Returns an empty string for good text and the complaint otherwise, which is the form
  // CLI::Validator expects; the two checks below do the same.
  std::uint64_t value = 0;
  const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The digit test refuses signs and letters, and the conversion error catches what digits alone
  // cannot show: 18446744073709551616 is all digits but one too big for 64 bits.
  if (!digits || error != std::errc{} || end != text.data() + text.size()) {
    return "must be a whole number from 0 to 18446744073709551615";
  }
  return {};
}

std::string decimal_number_error(const std::string& text) {
  double value = 0.0;
  const auto [end, error] = tav::portable::from_chars(text.data(), text.data() + text.size(), value);
  // The conversion must use up the whole text. "0.016s" starts with a number but leaves the "s"
  // over, so it is refused.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
    return "must be a decimal number of seconds, such as 0.016";
  }
  return {};
}

std::string scene_number_error(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number too big for an int is an error here too, so the std::stoi in main can convert
  // whatever passes.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < 0) {
    return "needs a scene number from 0 up";
  }
  return {};
}

// The line reader is built inside the try block, so a system error while setting it up becomes the
// exit code for a failed start instead of leaving main. The descriptor is not closed here; that
// stays with the caller.
int run_from(int fd, const tav::host::HostOptions& options, bool interactive) {
  try {
    tav::host::SignalAwareLines lines(fd);
    return tav::host::run_script(options, lines, std::cout, std::cerr, interactive);
  } catch (const std::system_error& error) {
    std::cerr << "tavlomir-sim: " << error.what() << '\n';
    return tav::host::exit_no_start;
  }
}

} // namespace

// Turns the command line into HostOptions and then runs one of three modes. They are tried in a
// fixed order: describing a scene, the autopilot, and last a script from a file or standard input.
int main(int argc, char** argv) {
  tav::host::HostOptions options;
  std::string scene;
  std::string data_dir;
  std::string script;

  CLI::App app{"Runs Tavlomir headless and answers script commands, one JSON line each."};
  // Checked as text first: a bare conversion would wrap "-1" round to a huge seed.
  app.add_option("--seed", options.seed, "Seed of the random source")
      ->check(CLI::Validator(whole_number_error, ""))
      ->capture_default_str();
  // The option is kept because its count tells a directory given as empty text from one not given
  // at all.
  const auto* data_dir_option = app.add_option(
      "--data-dir", data_dir, "Directory of the settings file (default: $XDG_DATA_HOME/tavlomir)");
  app.add_flag("--memory-store", options.memory_store, "Keep the settings in memory only");
  app.add_option("--frame-time", options.frame_time, "Unscaled seconds per frame")
      ->check(CLI::Validator(decimal_number_error, ""))
      ->capture_default_str();
  std::string stops = "timed";
  app.add_option("--stops", stops, "Passenger stops of the level: timed (detectors) or countdown")
      ->check(CLI::IsMember({"timed", "countdown"}))
      ->capture_default_str();
  // Stays empty when the option is absent, and the profile in the options is then left alone.
  std::string ads;
  app.add_option("--ads", ads,
                 "Ad networks: off (nothing ever fills), house (our own short ads) or test (all fill at "
                 "once); by default nothing fills until a script says so")
      ->check(CLI::IsMember({"off", "house", "test"}));
  auto* scene_option = app.add_option("--describe-scene", scene, "Print the object tree of scene N and exit")
                           ->check(CLI::Validator(scene_number_error, ""));
  std::string autopilot;
  auto* autopilot_option = app.add_option("--autopilot", autopilot,
                                          "Play from the opening scene through the menu: career, challenge "
                                          "or free; one JSON line per event")
                               ->check(CLI::IsMember({"career", "challenge", "free"}));
  int levels = tav::sim::AutopilotPlan{}.levels;
  app.add_option("--levels", levels, "Levels the autopilot plays, won or lost")
      ->check(CLI::Range(1, 1000))
      ->needs(autopilot_option)
      ->capture_default_str();
  app.add_option("script", script, "Script file (default: standard input)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // app.exit prints the help or the error and returns 0 for a request such as --help. Other
    // results are folded into the one usage code.
    const int status = app.exit(error);
    return status == 0 ? 0 : tav::host::exit_usage;
  }
  options.content.stops =
      stops == "countdown" ? tav::content::StopKind::countdown : tav::content::StopKind::timed;
  if (!ads.empty()) {
    // Read without a test because IsMember has let through only three names. A name added there
    // must be known to ad_profile as well.
    options.ads = *tav::host::ad_profile(ads);
  }
  if (data_dir_option->count() > 0) {
    options.data_dir = data_dir; // an empty one is refused, not taken for the default
  }
  // Runs once for all modes, before any of them starts.
  if (const auto problem = tav::host::check_options(options)) {
    std::cerr << "tavlomir-sim: " << *problem << '\n';
    return tav::host::exit_usage;
  }

  // Goes first, so a script or an autopilot named on the same command line is ignored.
  if (scene_option->count() > 0) {
    return tav::host::describe_scene(options, std::stoi(scene), std::cout, std::cerr);
  }
  if (!autopilot.empty()) {
    if (!script.empty()) {
      std::cerr << "tavlomir-sim: --autopilot plays by itself and reads no script\n";
      return tav::host::exit_usage;
    }
    options.autopilot = tav::sim::AutopilotPlan{*tav::sim::autopilot_mode(autopilot), levels};
    // Set here as well because this branch returns before the call further down.
    std::signal(SIGPIPE, SIG_IGN);
    return tav::host::run_autopilot(options, std::cout, std::cerr);
  }
  // A closed pipe or terminal then fails the write, and the run ends with its
  // last save instead of dying in the middle of a frame.
  std::signal(SIGPIPE, SIG_IGN);
  if (script.empty()) {
    // Only standard input can be interactive, and only if it is a terminal; a piped script is
    // treated like a file.
    return run_from(STDIN_FILENO, options, isatty(STDIN_FILENO) != 0);
  }
  const int file = ::open(script.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  // Opening a directory for reading succeeds, so the type has to be asked for separately. If the
  // open fails, the short circuit keeps fstat from being called on -1.
  if (file < 0 || ::fstat(file, &info) != 0 || S_ISDIR(info.st_mode)) {
    // Checked before the store opens: a script that cannot be read writes nothing.
    std::cerr << "tavlomir-sim: cannot read the script " << tav::host::printable(script)
              << (file >= 0 ? ": it is a directory" : "") << '\n';
    if (file >= 0) {
      ::close(file);
    }
    return tav::host::exit_usage;
  }
  // The status is kept so that the descriptor can be closed after the run has finished reading
  // from it.
  const int status = run_from(file, options, false);
  ::close(file);
  return status;
}
