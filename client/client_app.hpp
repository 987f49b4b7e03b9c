#pragma once
// The desktop client: starts the game as the simulator does (host/startup),
// opens the window and plays from scene 0, or straight in a level, or runs a
// script first, or plays a recorded drive; then takes a screenshot, measures
// frame times, or goes on in the play loop until the window closes.

#include "host/level_start.hpp"
#include "host/startup.hpp"

#include <filesystem>
#include <iosfwd>
#include <optional>

namespace tav::client {

struct ClientOptions {
  host::HostOptions host;
  std::optional<host::LevelChoice> level;
  std::optional<std::filesystem::path> script; ///< simulator commands, run before anything else
  std::optional<std::filesystem::path>
      drive; ///< a recorded drive, played after the script (client/drive_run)
  std::optional<std::filesystem::path> screenshot;
  int after_frames = 1;            ///< frames after the script before the screenshot
  std::optional<int> bench_frames; ///< frames to time, then print percentiles and exit
  bool fullscreen = false;
  bool show_controls = false; ///< the controls overlay (F1) shows from the first frame
};

/// Runs the client; script answers and reports on `out`, problems on `err`. Returns a host::ExitStatus.
int run_client(const ClientOptions& options, std::ostream& out, std::ostream& err);

} // namespace tav::client
