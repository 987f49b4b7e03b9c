#pragma once
// Starting the game, as every program does it: the options they share, the
// store they open (SQLite in the data directory, or memory), the content they
// install. The headless simulator and the desktop client both start here, so
// a script behaves the same in either.

#include "adapter/autopilot_plan.hpp"
#include "content/game_content.hpp"
#include "platform/log.hpp"
#include "platform/process.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace tav::host {

/// Exit statuses of the programs.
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
  content::ContentOptions content;               ///< `--stops countdown` builds countdown stops
  std::optional<sim::AutopilotPlan> autopilot;   ///< `--autopilot`: play instead of reading a script
  AdProfile ads = AdProfile::script;             ///< `--ads`: how the simulated ad networks fill
  /// Who hears the log's warnings (progress moved aside, a save that fails),
  /// from before the store opens; start_program_run puts them on its `err`.
  Log::Sink warnings;
};

/// The profile `--ads` names (off, house, test), or nothing for another word.
[[nodiscard]] std::optional<AdProfile> ad_profile(std::string_view name);

/// `text` with its control characters written as \xNN, for a line on a terminal.
[[nodiscard]] std::string printable(std::string_view text);

/// Why these options cannot run, or nothing when they can.
[[nodiscard]] std::optional<std::string> check_options(const HostOptions& options);

/// A process on the chosen store with the game's content installed and no
/// scene loaded yet. Throws (a StoreError among others) when it cannot start.
[[nodiscard]] std::unique_ptr<Process> start_game(const HostOptions& options);

/// A program's run of the game: its process, or (process empty) the exit
/// status of options that cannot run or a game that would not start, with
/// the reason already written to `err`.
struct ProgramRun {
  std::unique_ptr<Process> process;
  int status = exit_passed;
};
[[nodiscard]] ProgramRun start_program_run(const HostOptions& options, std::ostream& err);

/// The run's last save, made where its failure can still be reported (the
/// process's own save on destruction then finds nothing left): `status`, or
/// exit_no_start when the save failed.
[[nodiscard]] int save_at_end(Process& process, std::ostream& err, int status);

} // namespace tav::host
