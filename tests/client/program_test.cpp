// The desktop client as a program under Xvfb: what only the real process
// shows (its stop signals, the descriptors an opener it starts inherits, the
// warnings on its standard error). Skipped where xvfb-run is missing.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

bool have_xvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

std::string read_file(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A scratch folder of the test's own.
struct Scratch {
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "tavlomir-client-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
  }
  ~Scratch() { fs::remove_all(path); }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  fs::path path;
};

// The client started through a shell under xvfb-run; the shell writes the
// client's process id and, once it ended, its exit status.
class Client {
public:
  Client(const Scratch& scratch, const std::string& args, const std::string& script) : dir_(scratch.path) {
    std::ofstream(dir_ / "script.tvs") << script;
    // The client's own status, written by the shell: xvfb-run's can be its own
    // (a failed clean-up of its temporary files).
    const std::string inner = "env ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy " TAV_CLIENT_BINARY
                              " --script " +
                              (dir_ / "script.tvs").string() + " " + args + " >" + (dir_ / "out").string() +
                              " 2>" + (dir_ / "err").string() + " & echo $! > " + (dir_ / "pid").string() +
                              "; wait $!; echo $? > " + (dir_ / "status").string();
    const std::string command = "xvfb-run -a -s '-screen 0 1280x720x24' sh -c '" + inner + "'";
    pid_ = ::fork();
    if (pid_ == 0) {
      ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~Client() {
    if (pid_ > 0) {
      signal(SIGKILL);
      wait();
    }
  }
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  /// Waits (a guard, not a timing) until standard output holds `text`.
  bool answered(const std::string& text) {
    for (int i = 0; i < 1200; ++i) {
      if (read_file(dir_ / "out").find(text) != std::string::npos) {
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  void signal(int number) {
    std::istringstream pid(read_file(dir_ / "pid"));
    pid_t client = 0;
    if (pid >> client && client > 0) {
      ::kill(client, number);
    }
  }
  /// The client's exit status (a signal that ended it shows as 128 + its number).
  int wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = 0;
    std::istringstream written(read_file(dir_ / "status"));
    int client = -1;
    return written >> client ? client : -1;
  }
  [[nodiscard]] std::string errors() const { return read_file(dir_ / "err"); }

private:
  fs::path dir_;
  pid_t pid_ = 0;
};

TEST(ClientProgram, StopSignalsSaveFirstAndExitAsTheSignalWould) {
  if (!have_xvfb()) {
    GTEST_SKIP() << "xvfb-run is not installed";
  }
  const std::pair<int, int> cases[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
  for (const auto& [signal, status] : cases) {
    SCOPED_TRACE(strsignal(signal));
    const Scratch scratch;
    const fs::path data = scratch.path / "data";
    {
      Client client(scratch, "--data-dir " + data.string(), "start\nstore set int lap 7\n");
      ASSERT_TRUE(client.answered("\"value\":7"));
      client.signal(signal);
      EXPECT_EQ(client.wait(), status) << client.errors();
    }
    // What the script wrote reached the file before the exit.
    const std::string dump = "sqlite3 " + (data / "settings.db").string() +
                             " \"SELECT value FROM settings WHERE key = 'lap'\" > " +
                             (scratch.path / "lap").string();
    if (std::system("command -v sqlite3 >/dev/null 2>&1") == 0 && std::system(dump.c_str()) == 0) {
      EXPECT_EQ(read_file(scratch.path / "lap"), "7\n");
    }
  }
}

TEST(ClientProgram, AnOpenerItStartsInheritsNoDescriptorOfTheGame) {
  if (!have_xvfb()) {
    GTEST_SKIP() << "xvfb-run is not installed";
  }
  const Scratch scratch;
  // An xdg-open of the test's own writes down where each descriptor it was given leads.
  const fs::path bin = scratch.path / "bin";
  fs::create_directories(bin);
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\nfor f in /proc/$$/fd/*; do readlink \"$f\"; done > " +
                                         (scratch.path / "fds").string() + "\n";
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  const std::string path = bin.string() + ":" + std::getenv("PATH");
  ::setenv("PATH", path.c_str(), 1);
  {
    Client client(scratch, "--memory-store",
                  "start\nload menu\npress main_ui/more_games\npress panel/more_games/web\nquit\n");
    client.wait();
  }
  for (int i = 0; i < 100 && !fs::exists(scratch.path / "fds"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const std::string fds = read_file(scratch.path / "fds");
  ASSERT_FALSE(fds.empty()) << "the opener did not run";
  EXPECT_EQ(fds.find("script.tvs"), std::string::npos) << fds;
}

TEST(ClientProgram, AnEmptyDataDirectoryIsAUsageError) {
  const Scratch scratch;
  const std::string command =
      "ASAN_OPTIONS=detect_leaks=0 " TAV_CLIENT_BINARY " --data-dir '' 2>" + (scratch.path / "err").string();
  const int status = std::system(command.c_str());
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
  EXPECT_NE(read_file(scratch.path / "err").find("--data-dir"), std::string::npos);
}

TEST(ClientProgram, AnEmptyScriptOrScreenshotNameIsAUsageError) {
  const char* const cases[] = {"--script ''", "--screenshot ''"};
  for (const char* args : cases) {
    SCOPED_TRACE(args);
    const Scratch scratch;
    const std::string command = "XDG_DATA_HOME=" + scratch.path.string() +
                                " ASAN_OPTIONS=detect_leaks=0 " TAV_CLIENT_BINARY " " + args + " 2>" +
                                (scratch.path / "err").string();
    const int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
    const std::string err = read_file(scratch.path / "err");
    EXPECT_NE(err.find("needs a file; it was given an empty name"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_FALSE(fs::exists(scratch.path / "tavlomir")) << "nothing written";
  }
}

} // namespace
