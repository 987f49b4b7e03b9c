// tavlomir: the game in a window. Options as the simulator's where they
// apply; docs/scripting.md has the script grammar of --script.

#include "client/client_app.hpp"

#include <CLI/CLI.hpp>

#include <iostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// Collects the command line in local strings first and moves them into ClientOptions only once
// they have passed their checks. Each refusal returns the usage code before run_client is called,
// so no game starts on bad options.
int main(int argc, char** argv) {
  tav::client::ClientOptions options;
  std::string data_dir;
  std::string script;
  std::string drive;
  std::string screenshot;
  std::vector<std::string> level;
  // 0 stands for "not given"; the range check on the option starts at 1, so a user cannot pass it.
  int bench_frames = 0;

  CLI::App app{"Plays Tavlomir in a window."};
  // A minus sign is not a digit, so "-1" is refused as text before it is converted to a seed.
  const CLI::Validator digits_only(
      [](const std::string& text) {
        const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
        return digits ? std::string{} : std::string("must be a whole number from 0 up");
      },
      "");
  app.add_option("--seed", options.host.seed, "Seed of the random source")
      ->check(digits_only)
      ->capture_default_str();
  const auto* data_dir_option = app.add_option(
      "--data-dir", data_dir, "Directory of the settings file (default: $XDG_DATA_HOME/tavlomir)");
  app.add_flag("--memory-store", options.host.memory_store, "Keep the settings in memory only");
  std::string stops = "timed";
  app.add_option("--stops", stops, "Passenger stops of the level: timed (detectors) or countdown")
      ->check(CLI::IsMember({"timed", "countdown"}))
      ->capture_default_str();
  // Has no default value, because an absent option is resolved further down, depending on whether
  // a script or a drive was named.
  std::string ads;
  app.add_option(
         "--ads", ads,
         "Ad networks: off (nothing ever fills), house (our own short ads, the default) or test (all fill "
         "at once); with --script nothing fills until the script says so")
      ->check(CLI::IsMember({"off", "house", "test"}));
  // Takes one or two words, such as "free" or "career 3". The library checks only how many there
  // are; what they mean is checked after parsing.
  app.add_option("--level", level, "Start straight in a level: free, career N or challenge N")
      ->expected(1, 2);
  const auto* script_option =
      app.add_option("--script", script, "Run the simulator commands of FILE between frames first");
  const auto* drive_option =
      app.add_option("--drive", drive,
                     "Play the recorded key or pad changes of FILE from the first frame (after the script), "
                     "then exit: 0 when the level was won");
  const auto* screenshot_option =
      app.add_option("--screenshot", screenshot, "Write a PNG of the window to FILE and exit");
  app.add_option("--after-frames", options.after_frames,
                 "Frames to run (after the script) before the screenshot")
      ->check(CLI::Range(0, 1'000'000))
      ->capture_default_str();
  app.add_option("--bench-frames", bench_frames, "Run N frames, print their p50/p95/p99 times and exit")
      ->check(CLI::Range(1, 1'000'000));
  app.add_flag("--fullscreen", options.fullscreen, "Fill the screen");
  app.add_flag("--controls", options.show_controls, "Show the controls overlay (F1) from the start");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // A request for help ends with 0, while a parse error ends with the usage code whatever number
    // the library gives it.
    const int status = app.exit(error);
    return status == 0 ? 0 : tav::host::exit_usage;
  }
  if (data_dir_option->count() > 0) {
    options.host.data_dir = data_dir; // an empty one is refused, not taken for the default
  }
  // An empty variable in a command line must not quietly mean "no script" or "no picture".
  for (const auto& [option, value] : {std::pair{script_option, &script}, std::pair{drive_option, &drive},
                                      std::pair{screenshot_option, &screenshot}}) {
    // An empty string alone could also mean that the option is absent, so the count decides. The
    // pairs hold pointers, so the loop reads the values that parsing stored.
    if (option->count() > 0 && value->empty()) {
      std::cerr << "tavlomir: " << option->get_name() << " needs a file; it was given an empty name\n";
      return tav::host::exit_usage;
    }
  }
  options.host.content.stops =
      stops == "countdown" ? tav::content::StopKind::countdown : tav::content::StopKind::timed;
  // A script or a drive expects what it expects headless: nothing shows unless it says so.
  if (!ads.empty()) {
    // An explicit choice wins even with a script or a drive. The result is read without a test
    // because IsMember has already limited the names.
    options.host.ads = *tav::host::ad_profile(ads);
  } else if (script.empty() && drive.empty()) {
    // Reached only when there is neither a script nor a drive; with one of them the profile keeps
    // the value it has in the options.
    options.host.ads = tav::AdProfile::house;
  }
  if (!level.empty()) {
    // The result holds either the choice or a message about the words. The message is looked for
    // first, so the std::get below finds a LevelChoice.
    auto choice = tav::host::parse_level_choice(level);
    if (const auto* problem = std::get_if<std::string>(&choice)) {
      std::cerr << "tavlomir: " << *problem << '\n';
      return tav::host::exit_usage;
    }
    options.level = std::get<tav::host::LevelChoice>(choice);
  }
  // Script, drive and screenshot are assigned only when named, so that an option left out stays
  // unset instead of becoming an empty file name.
  if (!script.empty()) {
    options.script = script;
  }
  if (!drive.empty()) {
    options.drive = drive;
  }
  if (!screenshot.empty()) {
    options.screenshot = screenshot;
  }
  if (bench_frames > 0) {
    options.bench_frames = bench_frames;
  }
  // Tested on the finished options: both settings end the run in their own way, one after a
  // picture and the other after its count of frames.
  if (options.screenshot && options.bench_frames) {
    std::cerr << "tavlomir: --screenshot and --bench-frames exclude each other\n";
    return tav::host::exit_usage;
  }
  // The client's result becomes the exit code of the program.
  return tav::client::run_client(options, std::cout, std::cerr);
}
