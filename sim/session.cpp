/*
 * Turns script lines into calls on a Process and JSON answers. A line enters through handle, which
 * splits it into words and lets dispatch pick a handler from the built-in table or, failing that,
 * from the game's CommandSet. Handlers check their words and report trouble by throwing, and
 * handle turns the exception into an answer with "ok" false. Scene loads, fixed runs and waits all
 * advance the game through step, one driver frame at a time, so the process state read after a
 * step already includes that frame. The two waiting loops, run_game_time and run_until, share the
 * same cap rules through parse_cap.
 */
#include "sim/session.hpp"

#include "sim/command_error.hpp"
#include "sim/values.hpp"
#include "sim/views.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <string>

namespace tav::sim {

// Process and driver are held by reference and must outlive the session; the limits are copied.
Session::Session(Process& process, FrameDriver& frames, SessionLimits limits)
    : process_(process), frames_(frames), limits_(limits) {}

// The table is static, so the returned span stays valid for the whole program. Its order is both
// the order of the help list and the order dispatch searches. A new command needs a row here and a
// member function of the same signature as the others.
std::span<const Session::Command> Session::commands() {
  static constexpr std::array table{
      Command{"start", "start", &Session::cmd_start},
      Command{"load", "load <index|name>", &Session::cmd_load},
      Command{"frames", "frames [N]", &Session::cmd_frames},
      Command{"run", "run <seconds> [seconds]", &Session::cmd_run},
      Command{"run-game", "run-game <seconds> [max <N> [frames]]", &Session::cmd_run_game},
      Command{"until", "until <query> <op> <value> [max <N> [frames]]", &Session::cmd_until},
      Command{"press", "press <path>", &Session::cmd_press},
      Command{"toggle", "toggle <path> on|off", &Session::cmd_toggle},
      Command{"slider", "slider <path> <value>", &Session::cmd_slider},
      Command{"pointer", "pointer down|drag|up|move <x> <y>", &Session::cmd_pointer},
      Command{"touches",
              "touches <N> | touches move <dx> <dy> | touches down|drag <id> <x> <y> | touches up <id>",
              &Session::cmd_touches},
      Command{"screen", "screen <width> <height>", &Session::cmd_screen},
      Command{"tilt", "tilt sensor on|off | tilt <x> <y> <z>", &Session::cmd_tilt},
      Command{"background", "background", &Session::cmd_background},
      Command{"foreground", "foreground", &Session::cmd_foreground},
      Command{"timescale", "timescale <x>", &Session::cmd_timescale},
      Command{"store", "store get <key> | set int|float|string <key> <value> | delete <key> | dump",
              &Session::cmd_store},
      Command{"stats", "stats [set <field> <value>]", &Session::cmd_stats},
      Command{"global", "global get <record>.<field> | global set <record>.<field> <value>",
              &Session::cmd_global},
      Command{"globals", "globals", &Session::cmd_globals},
      Command{"set", "set <path> <Component>.<field> <value>", &Session::cmd_set},
      Command{"object", "object <path>", &Session::cmd_object},
      Command{"tree", "tree [path]", &Session::cmd_tree},
      Command{"state", "state", &Session::cmd_state},
      Command{"render", "render", &Session::cmd_render},
      Command{"audio", "audio", &Session::cmd_audio},
      Command{"log", "log", &Session::cmd_log},
      Command{"hash", "hash", &Session::cmd_hash},
      Command{"ads", "ads", &Session::cmd_ads},
      Command{"expect", "expect <query> <op> <value>", &Session::cmd_expect},
      Command{"vehicle", "vehicle", &Session::cmd_vehicle},
      Command{"drive", "drive [throttle T] [brake B] [steer S] for <seconds>", &Session::cmd_drive},
      Command{"collide", "collide <speed> [normal <x> <y> <z>]", &Session::cmd_collide},
      Command{"call", "call <path> <component> <operation> [argument]", &Session::cmd_call},
      Command{"help", "help", &Session::cmd_help},
      Command{"quit", "quit", &Session::cmd_quit},
      Command{"restart", "restart", &Session::cmd_restart},
  };
  return table;
}

// The returned views point at text owned elsewhere: the static table for built-in commands, the
// game's CommandSet for its own. The latter must keep its usage text alive while the list is in
// use.
std::vector<std::string_view> Session::usage_lines() const {
  std::vector<std::string_view> lines;
  for (const Command& command : commands()) {
    lines.push_back(command.usage);
  }
  if (game_ != nullptr) {
    // The game's commands before help and quit, which close the list.
    const std::vector<std::string_view> more = game_->usage_lines();
    // The search matches the whole usage text, which for help is the bare word. Were that text to
    // gain arguments, find would return end() and the game's commands would simply be appended.
    const auto help = std::find(lines.begin(), lines.end(), std::string_view("help"));
    lines.insert(help, more.begin(), more.end());
  }
  return lines;
}

// Gives back one string that may hold several lines: queued event lines, each ended by a newline,
// then the answer without one. Exceptions from splitting, from the command and from the game's
// frames all become answers, so one bad line does not end the script.
std::optional<std::string> Session::handle(std::string_view line) {
  // Counted before anything can return or throw, so blank, comment and malformed lines keep the
  // number in step with the script's own lines.
  ++line_;
  json answer;
  bool expectation = false;
  try {
    const std::vector<Word> words = split_words(line);
    if (words.empty()) {
      return std::nullopt;
    }
    // Decided before dispatch runs, so an expect that throws is still recognised as one and leaves
    // last_answer_ alone. A line that fails while being split has not got this far and does
    // replace last_answer_.
    expectation = !words.front().quoted && words.front().text == "expect";
    const json result = dispatch(words);
    // A handler that says nothing about "ok" counts as successful. One that wants to fail and
    // still hand back data returns "ok" false itself, as cmd_until does. Setting the key first
    // puts it at the front, since the JSON type keeps insertion order.
    answer = {{"ok", result.value("ok", true)}};
    for (const auto& [key, value] : result.items()) {
      if (key != "ok") {
        answer[key] = value;
      }
    }
  } catch (const std::exception& error) {
    // Errors from the game itself (a frame that threw) land here too: the
    // script learns what happened and the run goes on.
    answer = {{"ok", false}, {"error", error.what()}};
  } catch (...) {
    answer = {{"ok", false}, {"error", "the command failed with an unknown error"}};
  }
  // Both kinds of failure carry the line number: a command that went wrong, and a result whose
  // "ok" is true but whose "pass" is false.
  if (!answer["ok"].get<bool>() || !answer.value("pass", true)) {
    answer["line"] = line_;
  }
  // Expectations look at it, so several can check one answer.
  if (!expectation) {
    last_answer_ = answer;
  }
  // A command that tells of events as it runs (run-level) answers them first, a line each.
  std::string out;
  for (const json& event : event_lines_) {
    out += dump_line(event);
    out += '\n';
  }
  // Cleared after an error too, because events queued before a command threw are still reported
  // with it and must not turn up again under the next command.
  event_lines_.clear();
  return out + dump_line(answer);
}

// Built-in names are tried first, so a game command of the same name is not reached. A quoted
// first word matches nothing and ends in the unknown-command error.
json Session::dispatch(const std::vector<Word>& words) {
  const Word& verb = words.front();
  // A view into the words that handle owns; it is good for the duration of the call, so a handler
  // that keeps an argument for later must copy it.
  const Words args = Words(words).subspan(1);
  for (const Command& command : commands()) {
    if (!verb.quoted && command.name == verb.text) {
      return (this->*command.run)(args);
    }
  }
  if (game_ != nullptr && !verb.quoted) {
    // An empty optional means the game does not know the word either, and the search falls through
    // to the error below.
    if (std::optional<json> answer = game_->run(verb.text, args)) {
      return *std::move(answer);
    }
  }
  std::string names;
  for (const Command& command : commands()) {
    names += ' ';
    names += command.name;
  }
  if (game_ != nullptr) {
    for (const std::string_view usage : game_->usage_lines()) {
      names += ' ';
      // The name is the usage text up to its first space. Without a space, find gives npos and
      // substr takes the whole text.
      names += usage.substr(0, usage.find(' '));
    }
  }
  throw CommandError("unknown command '" + verb.text + "'; commands:" + names + " (help shows their usage)");
}

std::span<const QueryForm> Session::game_forms() const {
  return game_ != nullptr ? game_->query_forms() : std::span<const QueryForm>();
}

std::string Session::summary() const {
  return std::to_string(passed_) + " passed, " + std::to_string(failed_) + " failed";
}

json Session::cmd_help(Words args) {
  need_words(args, 0, 0, "help");
  return {{"commands", usage_lines()}, {"queries", query_usage_lines(game_forms())}};
}

// The host starts the process anew before a session sees the line; a host
// that cannot says so here.
json Session::cmd_restart(Words args) {
  need_words(args, 0, 0, "restart");
  throw CommandError("this host cannot start the game anew (tavlomir-sim can)");
}

json Session::cmd_quit(Words args) {
  need_words(args, 0, 0, "quit");
  // Only raises a flag. The session would still answer further lines; whoever feeds it has to look
  // at quit_requested.
  quit_ = true;
  return {{"quit", true}};
}

// [SECTION] scenes and frames

void Session::step() {
  // Process::frame clears the frame's input itself, after its last step.
  frames_.run_frame(process_);
}

// Parsed as signed so that "-1" is rejected by name; after that check the cast to unsigned cannot
// wrap. Zero is accepted.
std::uint64_t Session::frame_count(std::string_view text) const {
  const auto count = parse_int64(text);
  if (!count || *count < 0) {
    throw CommandError("'" + std::string(text) + "' is not a frame count");
  }
  if (static_cast<std::uint64_t>(*count) > limits_.max_frames) {
    throw CommandError("at most " + std::to_string(limits_.max_frames) + " frames at a time");
  }
  return static_cast<std::uint64_t>(*count);
}

// Takes what is left after a command's own words. Nothing gives the default cap; "max 50" and "max
// 50 frames" both give 50; a lone "max", a different third word or a fourth word is an error. The
// number goes through frame_count, so it obeys max_frames.
std::uint64_t Session::parse_cap(Words args) const {
  if (args.empty()) {
    return limits_.default_wait_frames;
  }
  const bool frames_word = args.size() == 3 && args[2].text == "frames";
  if (args[0].text != "max" || args.size() < 2 || (args.size() == 3 && !frames_word) || args.size() > 3) {
    throw CommandError("after the condition only 'max <N> [frames]' may follow");
  }
  return frame_count(args[1].text);
}

void Session::run_frames(std::uint64_t count) {
  for (std::uint64_t i = 0; i < count; ++i) {
    step();
  }
}

// Callers ask for the load first and pass its result in, so a refused load throws before any frame
// runs. The step comes before the answer is built, so scene and frame number are those after the
// new scene's first frame.
json Session::loaded(bool requested, std::string_view what) {
  if (!requested) {
    throw CommandError("no scene " + std::string(what));
  }
  step();
  const SceneManager& scenes = process_.scenes();
  return {{"scene", scenes.active_index()},
          {"scene_name", std::string(scenes.active_name())},
          {"frame", process_.clock().frame()}};
}

void Session::start() {
  if (!process_.scenes().load(0)) {
    throw CommandError("no scene 0");
  }
  step();
}

json Session::cmd_start(Words args) {
  need_words(args, 0, 0, "start");
  return loaded(process_.scenes().load(0), "0");
}

json Session::cmd_load(Words args) {
  need_words(args, 1, 1, "load <index|name>");
  const std::string& target = args[0].text;
  // Quoting decides between index and name: load 2 asks for scene index 2, while load "2" asks for
  // a scene named 2. An unquoted word that is not an integer is also taken as a name.
  if (const auto index = parse_int32(target); index && !args[0].quoted) {
    return loaded(process_.scenes().load(*index), target);
  }
  return loaded(process_.scenes().load(std::string_view(target)), "'" + target + "'");
}

json Session::cmd_frames(Words args) {
  need_words(args, 0, 1, "frames [N]");
  const std::uint64_t count = args.empty() ? 1 : frame_count(args[0].text);
  run_frames(count);
  return {{"frames", count}, {"frame", process_.clock().frame()}, {"time", process_.clock().time()}};
}

json Session::cmd_run(Words args) {
  need_words(args, 1, 2, "run <seconds> [seconds]");
  if (args.size() == 2 && args[1].text != "seconds" && args[1].text != "s") {
    throw CommandError("usage: run <seconds> [seconds]");
  }
  const auto seconds = parse_number(args[0].text);
  if (!seconds || *seconds < 0.0) {
    throw CommandError("'" + args[0].text + "' is not a number of seconds");
  }
  // The small slack keeps 1 s at 1/60 s a frame at 60 frames, not 61.
  const double frames = std::ceil(*seconds / process_.clock().frame_time() - 1e-9);
  // Compared as a double, before the cast, because converting a value too large for the integer
  // type is undefined.
  if (frames > static_cast<double>(limits_.max_frames)) {
    throw CommandError("that is more than " + std::to_string(limits_.max_frames) + " frames");
  }
  const auto count = static_cast<std::uint64_t>(frames);
  run_frames(count);
  return {{"frames", count},
          {"frame", process_.clock().frame()},
          {"unscaled_time", process_.clock().unscaled_time()}};
}

// Counts scaled time, so the number of frames is not known beforehand and the clock is read again
// after each step. With a time scale of 0 the clock stands still and the cap alone ends the loop.
// Zero seconds runs no frame and counts as reached.
Session::GameTimeRun Session::run_game_time(double seconds, std::uint64_t cap,
                                            const std::function<void(std::uint64_t frames)>& before_each) {
  const Clock& clock = process_.clock();
  const double start = clock.time();
  // An absolute point on the game clock: asking for 0.5 s at time 2.0 sets the target to 2.5. The
  // slack grows with it, since rounding error in the clock grows with the time held.
  const double target = start + seconds;
  // The slack keeps rounding from asking for one frame too many.
  const double slack = 1e-9 * std::max(1.0, target);
  GameTimeRun run;
  while (clock.time() < target - slack && run.frames < cap) {
    if (before_each) {
      // Receives the number of frames already run, so the first call gets 0.
      before_each(run.frames);
    }
    step();
    ++run.frames;
  }
  // Uses the same slack as the loop condition; a stricter test could report failure for a run that
  // the loop itself considered finished.
  run.reached = clock.time() >= target - slack;
  run.passed = clock.time() - start;
  return run;
}

json Session::cmd_run_game(Words args) {
  if (args.empty()) {
    throw CommandError("usage: run-game <seconds> [max <N> [frames]]");
  }
  const auto seconds = parse_number(args[0].text);
  if (!seconds || *seconds < 0.0) {
    throw CommandError("'" + args[0].text + "' is not a number of seconds");
  }
  const std::uint64_t cap = parse_cap(args.subspan(1));
  const Clock& clock = process_.clock();
  const GameTimeRun run = run_game_time(*seconds, cap);
  // The frames up to the cap have been run by now and are not undone; the error tells how far the
  // clock got.
  if (!run.reached) {
    throw CommandError("game time went only " + json(run.passed).dump() + " of " + args[0].text + " s in " +
                       std::to_string(cap) + " frames (time scale " + float_json(clock.time_scale()).dump() +
                       ")");
  }
  return {{"frames", run.frames}, {"frame", clock.frame()}, {"time", clock.time()}};
}

// Tests before each frame and once more after the last, so a cap of 3 allows four tests and three
// frames. A condition that already holds costs no frame, and a cap of 0 is a single test of the
// present state.
Session::Waited Session::run_until(const std::function<bool()>& holds, std::uint64_t cap) {
  for (std::uint64_t frames = 0;; ++frames) {
    if (holds()) {
      return {frames, true};
    }
    if (frames == cap) {
      return {frames, false};
    }
    step();
  }
}

Session::Waited Session::until_scene(std::string_view name, std::uint64_t cap) {
  return run_until([&] { return process_.scenes().active_name() == name; }, cap);
}

json Session::cmd_until(Words args) {
  // Condition and cap are both read before the first step, so a malformed line leaves the game
  // where it was.
  const Condition condition = parse_condition(args, game_forms());
  const std::uint64_t cap = parse_cap(args.subspan(condition.used));
  std::string last_error;
  json actual;
  bool ready = false;
  const Waited waited = run_until(
      [&] {
        // Reset at each test, so after the loop it tells whether the subject existed at the last
        // one. An object that appeared and then went away again is therefore reported as missing.
        ready = false;
        try {
          actual = evaluate(condition.query);
          ready = true;
        } catch (const NoSuchObject& error) {
          // The subject may not exist yet (an object a later frame creates): keep
          // going. Any other error (a typo in a field) cannot go away by waiting.
          last_error = error.what();
          actual = nullptr;
        }
        // A value that can never compare (a word where a number is needed) fails at once.
        return ready && holds(actual, condition.op, condition.value);
      },
      cap);
  if (waited.held) {
    return {{"frames", waited.frames}, {"frame", process_.clock().frame()}, {"actual", actual}};
  }
  // Returned instead of thrown so that the last value seen can go along as "actual", which is null
  // if the subject was missing. The reason for its absence is added to the error text in that case
  // only.
  return {{"ok", false},
          {"error", "'" + condition.query.text + " " + std::string(op_text(condition.op)) + " " +
                        condition.value + "' did not hold within " + std::to_string(cap) + " frames" +
                        (ready ? "" : " (" + last_error + ")")},
          {"actual", actual}};
}

} // namespace tav::sim
