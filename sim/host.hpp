#pragma once
// The headless host: builds a process with the game's content and store,
// then feeds it a script. apps/tavlomir-sim/main.cpp only parses options and
// calls in here, so everything the program does can be tested in-process.

#include "platform/world.hpp"
#include "sim/line_source.hpp"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace tav::sim {

/// Exit statuses of tavlomir-sim.
enum ExitStatus : int {
  exit_passed = 0,   ///< every expectation held
  exit_failed = 1,   ///< at least one expectation failed
  exit_usage = 2,    ///< bad options, an unreadable script, an unknown scene to describe
  exit_no_start = 3, ///< the store could not be opened or saved, or the game would not start
  /// Standard output could not be written (a closed pipe or terminal); what
  /// was pending is saved. The status a shell shows for a SIGPIPE death.
  exit_output_lost = 128 + 13,
  /// Ended by a signal after saving: 128 + SIGINT, SIGHUP or SIGTERM, as if
  /// the signal had ended the process.
  exit_by_signal = 128,
};

struct HostOptions {
  std::uint64_t seed = 1;
  double frame_time = 1.0 / 60.0; ///< unscaled seconds per frame
  bool memory_store = false;
  std::optional<std::filesystem::path> data_dir; ///< default: the XDG data directory
};

/// Why these options cannot run, or nothing when they can.
[[nodiscard]] std::optional<std::string> check_options(const HostOptions& options);

/// Runs the script read from `in`: answers on `out`, then the expectation
/// summary; messages on `err`. `interactive` (a terminal) adds a short help,
/// a prompt and an automatic `start`. Returns an ExitStatus.
int run_script(const HostOptions& options, std::istream& in, std::ostream& out, std::ostream& err,
               bool interactive);
/// The same from any line source. A stop signal the source reports ends the
/// run between two commands: the summary, the last save, then
/// exit_by_signal + the signal. Interactive runs save after every command
/// that left writes pending, so a player's presses never wait for a frame.
int run_script(const HostOptions& options, LineSource& lines, std::ostream& out, std::ostream& err,
               bool interactive);

/// Builds scene `index` in a fresh process on a memory store, runs its first
/// frame and prints its object tree. Returns an ExitStatus.
int describe_scene(const HostOptions& options, int index, std::ostream& out, std::ostream& err);

/// The object tree as indented text: names, "(inactive)", component types and label text.
[[nodiscard]] std::string describe_world(const World& world);

} // namespace tav::sim
