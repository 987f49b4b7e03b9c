#pragma once
// The script protocol: a Session reads one command line at a time, carries it
// out on a Process and answers with one JSON line. Frames are run through the
// host's FrameDriver, so the same script runs headless or in a window. It never throws for bad
// input and never runs unbounded: every loop has a frame cap. Expectations
// are counted for the closing summary.
//
// Index:
//   [SECTION] scenes and frames   start load frames run run-game until
//   [SECTION] input               press toggle slider pointer touches screen background foreground timescale
//   [SECTION] data                store stats global globals set
//   [SECTION] queries             object tree state render audio log hash ads expect
//   [SECTION] vehicle             vehicle drive collide call
// The game's own commands (the showroom, the town, whole rides) come from a
// CommandSet the host gives (adapter/game_session.hpp).
// docs/scripting.md is the reference for every command.

#include "platform/process.hpp"
#include "sim/command_set.hpp"
#include "sim/condition.hpp"
#include "sim/frame_driver.hpp"
#include "sim/json.hpp"
#include "sim/words.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tav::sim {

struct SessionLimits {
  /// The most frames one command may run; also the largest `max N` accepted.
  std::uint64_t max_frames = 10'000'000;
  /// The frame cap of `until` and `run-game` when the command gives none.
  std::uint64_t default_wait_frames = 100'000;
};

class Session {
public:
  Session(Process& process, FrameDriver& frames, SessionLimits limits = {});

  /// One script line in, one JSON answer out; nothing for a blank or comment line.
  [[nodiscard]] std::optional<std::string> handle(std::string_view line);

  [[nodiscard]] int passed() const { return passed_; }
  [[nodiscard]] int failed() const { return failed_; }
  /// "N passed, N failed".
  [[nodiscard]] std::string summary() const;
  /// 1 when an expectation failed, else 0.
  [[nodiscard]] int exit_code() const { return failed_ > 0 ? 1 : 0; }
  /// True once the script said `quit` or the game asked to end.
  [[nodiscard]] bool quit_requested() const { return quit_ || process_.quit_requested(); }

  /// One frame, run by the host's driver.
  void step();

  /// Carries on from a session of an earlier process of the same script
  /// (after `restart`): its counts of expectations, and its line numbers
  /// with the `restart` line counted.
  void continue_from(const Session& before) {
    passed_ = before.passed_;
    failed_ = before.failed_;
    line_ = before.line_ + 1;
  }
  /// An answer the host gave itself (to `restart`), for `expect last`.
  void remember_answer(json answer) { last_answer_ = std::move(answer); }

  /// Every command's usage line, for help.
  [[nodiscard]] std::vector<std::string_view> usage_lines() const;

  // The commands a program drives the game with (the autopilot), as typed
  // calls: the script's `start`, `press` and `until` parse their words and
  // call these, so both share one way in. Each throws CommandError for what
  // the script command answers as an error.
  struct Pressed {
    std::string path;
    std::string operation; ///< what the button's click is bound to
  };
  /// `start`: loads the opening scene and runs its first frame.
  void start();
  /// `press <path>`: a reachable, interactable button's click.
  Pressed press(std::string_view path);
  struct Waited {
    std::uint64_t frames = 0;
    bool held = false; ///< false: the cap came first
  };
  /// `until`: frames until `holds` answers true (checked before each), at most `cap` of them.
  Waited run_until(const std::function<bool()>& holds, std::uint64_t cap);
  /// `until state scene_name == <name>`.
  Waited until_scene(std::string_view name, std::uint64_t cap);

  // For the commands a game adds (a CommandSet).
  [[nodiscard]] Process& process() { return process_; }
  [[nodiscard]] const SessionLimits& limits() const { return limits_; }
  /// The cap of `max N [frames]` in `args`; the default wait when they are empty.
  [[nodiscard]] std::uint64_t parse_cap(std::span<const Word> args) const;
  struct GameTimeRun {
    std::uint64_t frames = 0;
    bool reached = false; ///< the game time passed before the cap
    double passed = 0.0;  ///< scaled seconds that did pass
  };
  /// Frames until `seconds` more of scaled game time have passed, at most
  /// `cap` of them; `before_each` (when given) runs before every frame.
  GameTimeRun run_game_time(double seconds, std::uint64_t cap,
                            const std::function<void(std::uint64_t frames)>& before_each = {});
  /// What `vehicle` answers: the player's vehicle.
  json vehicle_view();
  /// A line answered before the command's own (an event on the way).
  void answer_first(json line) { event_lines_.push_back(std::move(line)); }
  /// The record `stats` shows and sets: the game's statistics, which only
  /// the game names. Until it is named, `stats` answers an error.
  void name_stats_record(std::string_view name) { stats_record_ = name; }

protected:
  /// The game's commands, asked for every word the protocol does not know.
  void extend(CommandSet& game) { game_ = &game; }

private:
  using Words = std::span<const Word>;
  struct Command {
    std::string_view name;
    std::string_view usage;
    json (Session::*run)(Words args);
  };
  [[nodiscard]] static std::span<const Command> commands();

  json dispatch(const std::vector<Word>& words);
  std::uint64_t frame_count(std::string_view text) const;
  void run_frames(std::uint64_t count);

  // [SECTION] scenes and frames
  json cmd_start(Words args);
  json cmd_load(Words args);
  json cmd_frames(Words args);
  json cmd_run(Words args);
  json cmd_run_game(Words args);
  json cmd_until(Words args);
  json loaded(bool requested, std::string_view what);

  // [SECTION] input
  json cmd_press(Words args);
  json cmd_toggle(Words args);
  json cmd_slider(Words args);
  json cmd_pointer(Words args);
  json cmd_touches(Words args);
  json cmd_tilt(Words args);
  json cmd_screen(Words args);
  json cmd_background(Words args);
  json cmd_foreground(Words args);
  json cmd_timescale(Words args);

  // [SECTION] data
  json cmd_store(Words args);
  json cmd_stats(Words args);
  json cmd_global(Words args);
  json cmd_globals(Words args);
  json cmd_set(Words args);
  Record& record(std::string_view name);
  Record& stats_record();

  // [SECTION] queries
  json cmd_object(Words args);
  json cmd_tree(Words args);
  json cmd_state(Words args);
  json cmd_render(Words args);
  json cmd_audio(Words args);
  json cmd_log(Words args);
  json cmd_hash(Words args);
  json cmd_ads(Words args);
  json cmd_expect(Words args);
  json cmd_help(Words args);
  json cmd_quit(Words args);
  json cmd_restart(Words args);
  json evaluate(const Query& query);
  [[nodiscard]] std::span<const QueryForm> game_forms() const;

  // [SECTION] vehicle
  json cmd_vehicle(Words args);
  json cmd_drive(Words args);
  json cmd_collide(Words args);
  json cmd_call(Words args);
  std::string hash_text();
  [[nodiscard]] std::vector<std::string> unread_log() const;

  Process& process_;
  FrameDriver& frames_;
  SessionLimits limits_;
  CommandSet* game_ = nullptr;
  std::string stats_record_;
  std::size_t line_ = 0;
  std::uint64_t log_read_ = 0;    ///< number of the first log line `log` has not shown
  std::vector<json> event_lines_; ///< lines answered before the command's own
  json last_answer_;              ///< the last answer that was not an expectation's, for `expect last`
  int passed_ = 0;
  int failed_ = 0;
  bool quit_ = false;
  bool pointer_held_ = false; ///< a pointer went down and not up: a move drags
};

} // namespace tav::sim
