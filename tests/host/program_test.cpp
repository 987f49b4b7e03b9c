// tavlomir-sim as a program, started as a child: what only the real process
// shows (signals, a closed pipe, option parsing) and the saves around them.

#include "engine/store/sqlite_store.hpp"
#include "host/headless.hpp"
#include "tests/store/store_test_support.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace tav::host {
namespace {

namespace fs = std::filesystem;
using test::RawDb;
using test::TempDir;

// The program with its standard input, output and error on pipes.
class Program {
public:
  // The three pipes are made before the fork so that both processes hold them. Each side then
  // closes the ends it doesn't use, and the test keeps the write end of the input and the read
  // ends of output and error.
  explicit Program(std::vector<std::string> args) {
    int in[2];
    int out[2];
    int err[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) {
      throw std::runtime_error("pipe failed");
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], STDIN_FILENO);
      ::dup2(out[1], STDOUT_FILENO);
      ::dup2(err[1], STDERR_FILENO);
      // The child must drop its copy of in[1] too: while it held a write end of its own input,
      // closing to_ in the parent would never show it an end of input.
      for (const int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) {
        ::close(fd);
      }
      args.insert(args.begin(), TAV_SIM_PROGRAM);
      // execv() takes mutable pointers closed by a null one. They point into the strings of args,
      // so args must not change once this loop has begun.
      std::vector<char*> argv;
      for (auto& arg : args) {
        argv.push_back(arg.data());
      }
      argv.push_back(nullptr);
      ::execv(TAV_SIM_PROGRAM, argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    to_ = in[1];
    from_ = out[0];
    errors_ = err[0];
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  // A failed ASSERT leaves the test with the child still running, so it is killed and reaped here.
  // After wait() pid_ is 0 and this step is skipped, since kill() with pid 0 would signal the
  // test's own process group.
  ~Program() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      wait();
    }
    close_input();
    close_output();
    ::close(errors_);
  }

  // ASSERT_EQ returns from this function only, not from the test that called it. A short write
  // counts as a failure.
  void send(const std::string& line) {
    const std::string text = line + "\n";
    ASSERT_EQ(::write(to_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }

  /// The next line of output, or "" if none comes (a guard, not a timing).
  std::string read_line() {
    pollfd poller{from_, POLLIN, 0};
    constexpr int patience_ms = 30'000;
    // Three things end the loop: a whole line in pending_, 30 seconds without data, or a read of 0
    // bytes at end of file. A hang-up also wakes poll(), so a dead child is noticed at once.
    while (pending_.find('\n') == std::string::npos && ::poll(&poller, 1, patience_ms) > 0) {
      char buffer[512];
      const ssize_t got = ::read(from_, buffer, sizeof buffer);
      if (got <= 0) {
        break;
      }
      pending_.append(buffer, static_cast<std::size_t>(got));
    }
    const std::size_t newline = pending_.find('\n');
    // With no newline found, substr(0, npos) takes all that is left, so an unfinished last line is
    // still returned.
    std::string line = pending_.substr(0, newline);
    // One read may bring several lines. From "a\nb" the caller gets "a", and "b" stays in pending_
    // for the next call.
    pending_.erase(0, newline == std::string::npos ? pending_.size() : newline + 1);
    return line;
  }

  // Call it before wait(), which clears pid_.
  void signal(int number) { ::kill(pid_, number); }
  // Gives the child its end of input. The exchange with -1 lets a test close early and the
  // destructor call this again without closing a reused descriptor.
  void close_input() {
    if (to_ >= 0) {
      ::close(std::exchange(to_, -1));
    }
  }
  // With the last read end gone, the child's next write to its output meets a broken pipe.
  void close_output() {
    if (from_ >= 0) {
      ::close(std::exchange(from_, -1));
    }
  }

  /// Everything written to standard error; call after wait().
  std::string error_output() {
    // The loop runs to end of file, which comes when the last write end is closed. With the child
    // still alive it would block.
    std::string text;
    char buffer[512];
    for (ssize_t got = 0; (got = ::read(errors_, buffer, sizeof buffer)) > 0;) {
      text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
  }

  /// The exit status, or -1 when the program did not exit by itself.
  int wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = 0;
    // A child killed by a signal gives -1, so an expected 130 or 143 shows that the program
    // handled the signal and exited by itself.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

private:
  pid_t pid_ = 0;
  int to_ = -1;
  int from_ = -1;
  int errors_ = -1;
  std::string pending_;
};

// Reads the save through a store of its own once the child is gone. -1 stands for a missing key,
// and no test writes that value.
std::int32_t stored_lap(const fs::path& dir) {
  Log log;
  return SqliteStore::open(dir, log)->get_int("lap", -1);
}

TEST(Program, StopSignalsSaveFirstAndExitAsTheSignalWould) {
  // The statuses follow the shell's rule of 128 plus the signal number: SIGINT is 2, so 130;
  // SIGTERM is 15, so 143; SIGHUP is 1, so 129.
  const std::pair<int, int> cases[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
  for (const auto& [signal, status] : cases) {
    SCOPED_TRACE(strsignal(signal));
    const TempDir dir;
    Program program({"--data-dir", dir.path().string()});
    program.send("store set int lap 7");
    // Waiting for the answer makes sure the command was carried out before the signal is sent;
    // otherwise the signal could arrive before there is anything to save.
    ASSERT_NE(program.read_line().find("\"value\":7"), std::string::npos);
    program.signal(signal);
    EXPECT_EQ(program.read_line(), "0 passed, 0 failed");
    EXPECT_EQ(program.wait(), status);
    EXPECT_EQ(stored_lap(dir.path()), 7);
  }
}

TEST(Program, ClosedOutputEndsTheRunWithItsSave) {
  const TempDir dir;
  Program program({"--data-dir", dir.path().string()});
  // The output is closed before the command is sent, so the answer to that very command is what
  // meets the broken pipe.
  program.close_output();
  program.send("store set int lap 8");
  EXPECT_EQ(program.wait(), exit_output_lost);
  EXPECT_EQ(stored_lap(dir.path()), 8);
}

TEST(Program, OptionsThatAreNotPlainNumbersAreUsageErrors) {
  // 18446744073709551615 is 2^64 - 1, the largest 64-bit unsigned value, and the next number no
  // longer fits. For the frame time an exponent is accepted and hexadecimal is not.
  const std::pair<std::vector<std::string>, int> cases[] = {
      {{"--seed", "18446744073709551615"}, exit_passed},
      {{"--seed", "18446744073709551616"}, exit_usage},
      {{"--seed", "-1"}, exit_usage},
      {{"--frame-time", "0.02"}, exit_passed},
      {{"--frame-time", "0x1"}, exit_usage},
      {{"--frame-time", "1e-2"}, exit_passed},
  };
  for (const auto& [args, status] : cases) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    std::vector<std::string> all = args;
    all.emplace_back("--memory-store");
    Program program(all);
    // An empty script lets an accepted run finish with exit_passed; with the input left open,
    // wait() would block on a child that waits for commands.
    program.close_input();
    EXPECT_EQ(program.wait(), status);
  }
}

TEST(Program, AutopilotOptionsOutsideTheirRangeAreUsageErrors) {
  // In order: an unknown mode, --levels without --autopilot, a level count of zero, and an
  // autopilot that is also given a script.
  const std::vector<std::string> cases[] = {
      {"--autopilot", "race"},
      {"--levels", "3"},
      {"--autopilot", "career", "--levels", "0"},
      {"--autopilot", "career", "script.tvs"},
  };
  for (const auto& args : cases) {
    std::vector<std::string> all = args;
    SCOPED_TRACE(all[0] + " " + all[1]);
    all.emplace_back("--memory-store");
    Program program(all);
    program.close_input();
    EXPECT_EQ(program.wait(), exit_usage);
  }
}

TEST(Program, EmptyDataDirectoryIsAUsageErrorInEveryMode) {
  // An empty variable in a script must not reach the player's own folder.
  const TempDir home;
  ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);
  // The variable is set before the forks because the child inherits the environment. A fall back
  // to the default folder would leave something in home, which must stay empty after each case.
  const std::vector<std::string> cases[] = {
      {"--data-dir", ""},
      {"--data-dir="},
      {"--data-dir", "", "--autopilot", "career"},
      {"--data-dir", "", "--describe-scene", "1"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args.size());
    Program program(args);
    program.close_input();
    EXPECT_EQ(program.wait(), exit_usage);
    EXPECT_NE(program.error_output().find("--data-dir"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(home.path()));
  }
  ::unsetenv("XDG_DATA_HOME");
}

TEST(Program, CommandLinesThatNameNothingUsableAreUsageErrorsThatWriteNothing) {
  const TempDir home;
  ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);
  struct Case {
    std::vector<std::string> args;
    const char* line; ///< a part of the one line on standard error
  };
  const Case cases[] = {
      {{"/proc"}, "cannot read the script /proc: it is a directory"},
      {{"--describe-scene", ""}, "--describe-scene: needs a scene number from 0 up"},
      {{"--describe-scene", "-1"}, "needs a scene number"},
      {{"--data-dir", "--memory-store"}, "it was given the option --memory-store"},
      {{"--data-dir", (home.path() / "a\nb").string()}, "a\\x0ab holds a control character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
    Program program(c.args);
    program.close_input();
    EXPECT_EQ(program.wait(), exit_usage);
    const std::string err = program.error_output();
    EXPECT_NE(err.substr(0, err.find('\n')).find(c.line), std::string::npos)
        << "said in the first line: " << err;
    EXPECT_TRUE(fs::is_empty(home.path())) << "nothing written";
    EXPECT_FALSE(fs::exists("--memory-store"));
  }
  ::unsetenv("XDG_DATA_HOME");
}

TEST(Program, AStoreOfANewerTavlomirIsLeftAsItIsAndEndsTheRunWithTheStoreStatus) {
  const TempDir dir;
  {
    Log log;
    SqliteStore::open(dir.path(), log)->set_int("lap", 3);
  }
  RawDb(dir.path() / "settings.db").exec("PRAGMA user_version = 99");
  const std::string before = test::read_bytes(dir.path() / "settings.db");
  Program program({"--data-dir", dir.path().string()});
  program.close_input();
  EXPECT_EQ(program.wait(), exit_no_start);
  EXPECT_NE(program.error_output().find("was written by a newer Tavlomir"), std::string::npos);
  EXPECT_EQ(test::read_bytes(dir.path() / "settings.db"), before);
}

TEST(Program, DamagedSaveMovedAsideIsToldOnStandardErrorAndStandardOutputStaysJson) {
  const std::vector<std::string> modes[] = {{}, {"--autopilot", "career", "--levels", "1"}};
  for (const auto& mode : modes) {
    SCOPED_TRACE(mode.empty() ? "script" : "autopilot");
    const TempDir dir;
    // An SQLite file begins with a fixed header text, so 4096 bytes of 'x' cannot be opened as a
    // database.
    test::write_bytes(dir.path() / "settings.db", std::string(4096, 'x'));
    std::vector<std::string> args{"--data-dir", dir.path().string()};
    args.insert(args.end(), mode.begin(), mode.end());
    Program program(args);
    program.close_input();
    // The first line shows whether the notice leaked into standard output: an empty script prints
    // just its summary, the autopilot a JSON object.
    const std::string first = program.read_line();
    if (mode.empty()) {
      EXPECT_EQ(first, "0 passed, 0 failed");
    } else {
      EXPECT_TRUE(first.starts_with("{")) << first;
      program.signal(SIGTERM);
    }
    program.wait();
    const std::string errors = program.error_output();
    EXPECT_NE(errors.find("was damaged"), std::string::npos) << errors;
    EXPECT_NE(errors.find("settings.db.damaged-"), std::string::npos) << errors;
  }
}

TEST(Program, AutopilotStopSignalsSaveFirstAndExitAsTheSignalWould) {
  const std::pair<int, int> cases[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
  for (const auto& [signal, status] : cases) {
    SCOPED_TRACE(strsignal(signal));
    const TempDir dir;
    Program program({"--data-dir", dir.path().string(), "--autopilot", "career", "--levels", "50"});
    // Output to a pipe comes a line at a time, not when a buffer fills: the
    // choice of a level is seen while the level plays.
    std::string line = program.read_line();
    // An empty line means end of output or a timeout, so this loop and the one after the signal
    // both stop when the child goes silent.
    while (!line.empty() && line.find("\"choice\"") == std::string::npos) {
      line = program.read_line();
    }
    ASSERT_FALSE(line.empty());
    program.signal(signal);
    std::string last = line;
    // Events written before the child noticed the signal may still be in the pipe. Reading to the
    // end leaves the final one, which must name the signal, in last.
    for (; !line.empty(); line = program.read_line()) {
      last = line;
    }
    EXPECT_NE(last.find(std::string("stopped by SIG") + sigabbrev_np(signal)), std::string::npos) << last;
    EXPECT_EQ(program.wait(), status);
    Log log;
    EXPECT_EQ(SqliteStore::open(dir.path(), log)->get_string("onces"), "false");
  }
}

// Lines of a script, and what the settings file held when each was asked for.
class PeekingLines final : public LineSource {
public:
  PeekingLines(fs::path file, std::vector<std::string> lines)
      : file_(std::move(file)), lines_(std::move(lines)) {}
  std::optional<std::string> next_line() override {
    RawDb raw(file_);
    // An aggregate over no rows still yields one row holding NULL, so at(0) is valid even before
    // the key exists.
    seen.push_back(
        raw.rows("SELECT group_concat(key || '=' || value) FROM settings WHERE key = 'lap'").at(0));
    // The peek comes before this check, so the file is also looked at after the last command: two
    // lines give three entries in seen.
    if (next_ == lines_.size()) {
      return std::nullopt;
    }
    return lines_[next_++];
  }
  std::vector<std::string> seen;

private:
  fs::path file_;
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

TEST(Program, InteractivePlaySavesAfterEveryCommandThatWrote) {
  const TempDir dir;
  HostOptions options;
  options.data_dir = dir.path();
  PeekingLines lines(dir.path() / "settings.db", {"store set int lap 9", "store set int lap 10"});
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(run_script(options, lines, out, err, true), exit_passed);
  // The first entry is taken before any command has run. Each later one must already show the
  // value of the command just before it, so a save made only at the end would fail here.
  EXPECT_EQ(lines.seen, (std::vector<std::string>{"NULL", "lap=9", "lap=10"}));
}

} // namespace
} // namespace tav::host
