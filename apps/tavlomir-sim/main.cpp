// tavlomir-sim: the game, headless, driven by a script. See docs/scripting.md.

#include "host/headless.hpp"

#include <CLI/CLI.hpp>

#include <unistd.h>

#include <fstream>
#include <iostream>
#include <optional>
#include <string>

int main(int argc, char** argv) {
  tav::host::HostOptions options;
  std::optional<int> scene;
  std::string data_dir;
  std::string script;

  CLI::App app{"Runs Tavlomir headless and answers script commands, one JSON line each."};
  // Checked as text first: a bare conversion would wrap "-1" round to a huge seed.
  const CLI::Validator digits_only(
      [](const std::string& text) {
        const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
        return digits ? std::string{} : std::string("must be a whole number from 0 up");
      },
      "");
  app.add_option("--seed", options.seed, "Seed of the random source")
      ->check(digits_only)
      ->capture_default_str();
  app.add_option("--data-dir", data_dir, "Directory of the settings file (default: $XDG_DATA_HOME/tavlomir)");
  app.add_flag("--memory-store", options.memory_store, "Keep the settings in memory only");
  app.add_option("--frame-time", options.frame_time, "Unscaled seconds per frame")->capture_default_str();
  app.add_option("--describe-scene", scene, "Print the object tree of scene N and exit");
  app.add_option("script", script, "Script file (default: standard input)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int status = app.exit(error);
    return status == 0 ? 0 : tav::host::exit_usage;
  }
  if (!data_dir.empty()) {
    options.data_dir = data_dir;
  }

  if (scene) {
    return tav::host::describe_scene(options, *scene, std::cout, std::cerr);
  }
  if (script.empty()) {
    const bool terminal = isatty(STDIN_FILENO) != 0;
    return tav::host::run_script(options, std::cin, std::cout, std::cerr, terminal);
  }
  std::ifstream file(script);
  if (!file) {
    std::cerr << "tavlomir-sim: cannot read " << script << '\n';
    return tav::host::exit_usage;
  }
  return tav::host::run_script(options, file, std::cout, std::cerr, false);
}
