// The host as the program runs it: options, the store on disk, the closing
// summary and the exit status, with the game's real content.

#include "engine/store/sqlite_store.hpp"
#include "host/headless.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace tav::host {
namespace {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// Runs a whole script in this process and captures both output streams. With in-memory options
// nothing carries over from one call to the next.
Outcome run(const HostOptions& options, const std::string& script) {
  std::istringstream in(script);
  std::ostringstream out;
  std::ostringstream err;
  const int status = run_script(options, in, out, err, false);
  return {status, out.str(), err.str()};
}

HostOptions in_memory() {
  HostOptions options;
  options.memory_store = true;
  return options;
}

// Skips the trailing newlines, then cuts after the newline before them. For "a\nb\n" the end is 2
// and the newline is at 1, so one character from 2 is taken, "b". Without an earlier newline the
// cut starts at 0. For empty text the end is npos, the length wraps round to 0 and the result is
// empty.
std::string last_line(const std::string& text) {
  const std::size_t end = text.find_last_not_of('\n');
  const std::size_t start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1,
                     end - (start == std::string::npos ? 0 : start + 1) + 1);
}

// Owns a fresh directory and deletes it with everything inside. Copying is forbidden because the
// first copy destroyed would remove the directory under the other.
class TempDir {
public:
  TempDir() {
    // mkdtemp overwrites the six X characters in place with a unique ending, so it needs a
    // writable string and not a literal.
    std::string pattern = (std::filesystem::temp_directory_path() / "tavlomir-sim-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() { std::filesystem::remove_all(path_); }
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};

TEST(Host, RejectsOptionsThatCannotRun) {
  // Zero, negative, too long, too short and not a number. NaN needs its own case because it fails
  // every comparison, including those meant to reject it.
  const double bad_frame_times[] = {0.0, -1.0 / 60.0, 2.0, 1e-7, std::numeric_limits<double>::quiet_NaN()};
  for (const double frame_time : bad_frame_times) {
    HostOptions options = in_memory();
    options.frame_time = frame_time;
    EXPECT_TRUE(check_options(options).has_value()) << frame_time;
    // The same options must also stop a real run with the usage status, not only fail the check
    // when it is called directly.
    EXPECT_EQ(run(options, "start\n").status, exit_usage) << frame_time;
  }
  // A memory store and a data directory exclude each other, while the default options, checked
  // last, pass.
  HostOptions both = in_memory();
  both.data_dir = "/tmp";
  EXPECT_TRUE(check_options(both).has_value());
  EXPECT_FALSE(check_options(HostOptions{}).has_value());
}

TEST(Host, EndsWithTheSummaryAndAnExitStatusFromTheExpectations) {
  const struct {
    const char* script;
    const char* summary;
    int status;
  } cases[] = {
      {"", "0 passed, 0 failed", exit_passed},
      {"start\nexpect state scene == 0\n", "1 passed, 0 failed", exit_passed},
      {"start\nexpect state scene == 0\nexpect state scene == 1\n", "1 passed, 1 failed", exit_failed},
      {"dance\nstart\n# bad commands alone do not fail a script\nexpect state frame == 1\n",
       "1 passed, 0 failed", exit_passed},
      {"expect state frame == 0\nquit\nexpect state frame == 99\n", "1 passed, 0 failed", exit_passed},
  };
  // Only expectations decide the status: the unknown command "dance" is not counted as a failure.
  // In the last case the expectation after quit would fail if it ran, so one pass and no failure
  // shows that the script stopped there.
  for (const auto& c : cases) {
    const Outcome result = run(in_memory(), c.script);
    EXPECT_EQ(result.status, c.status) << c.script;
    EXPECT_EQ(last_line(result.out), c.summary) << c.script;
  }
}

TEST(Host, AnswersEveryCommandOnItsOwnLine) {
  const Outcome result = run(in_memory(), "start\n\n# nothing\nstate\nnonsense\nhash\n");
  std::istringstream lines(result.out);
  std::string line;
  int answers = 0;
  // The answers are JSON objects and the closing summary is not, so the loop ends at the summary.
  // The blank line and the comment give no answer but the unknown command does, which makes four:
  // start, state, nonsense and hash.
  while (std::getline(lines, line) && line.front() == '{') {
    ++answers;
  }
  EXPECT_EQ(answers, 4);
}

TEST(Host, KeepsTheStoreInTheDataDirectory) {
  const TempDir dir;
  HostOptions options;
  // The subdirectory does not exist yet, so the first run has to create it. The second run opens
  // the store anew, so it can see the 5 only if the first wrote it to disk.
  options.data_dir = dir.path() / "data";
  ASSERT_EQ(run(options, "store set int player_cash 5\n").status, exit_passed);
  const Outcome again = run(options, "expect store player_cash == 5\n");
  EXPECT_EQ(again.status, exit_passed) << again.out;
}

TEST(Host, AStoreThatCannotOpenIsAClearErrorAtStart) {
  const TempDir dir;
  const std::filesystem::path file = dir.path() / "not-a-directory";
  // An ordinary file stands where the directory should be, so creating the directory fails
  // whatever the user's permissions.
  std::ofstream(file) << "x";
  HostOptions options;
  options.data_dir = file;
  Outcome result = run(options, "start\n");
  EXPECT_EQ(result.status, exit_no_start);
  EXPECT_NE(result.err.find("cannot create the data directory"), std::string::npos) << result.err;
  EXPECT_TRUE(result.out.empty());

  Log log;
  // This store has to stay open until the run below is over, since its hold on the directory is
  // what the run must report. Closing it earlier would let the game start.
  const auto first = SqliteStore::open(dir.path() / "shared", log);
  options.data_dir = dir.path() / "shared";
  result = run(options, "start\n");
  EXPECT_EQ(result.status, exit_no_start);
  EXPECT_NE(result.err.find("another copy"), std::string::npos) << result.err;
}

TEST(Host, DescribesTheScenesItKnows) {
  for (int scene = 0; scene < 3; ++scene) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(describe_scene(in_memory(), scene, out, err), exit_passed) << err.str();
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(out.str().rfind("scene " + std::to_string(scene) + " \"", 0), 0U) << out.str();
  }
  std::ostringstream out;
  std::ostringstream err;
  // The known scenes are 0 to 2, so 3 is the first number past the end.
  EXPECT_EQ(describe_scene(in_memory(), 3, out, err), exit_usage);
  EXPECT_NE(err.str().find("no scene 3"), std::string::npos);
}

// Each widget names what it calls, with the argument it passes.
TEST(Host, DescribingTheMenuShowsEachWidgetsBinding) {
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(describe_scene(in_memory(), 1, out, err), exit_passed) << err.str();
  const std::string tree = out.str();
  // The fragments are matched as plain text, so the spacing and the order of the components in the
  // description count too. The slider's fragment leaves out the widget's name and checks only the
  // binding.
  for (const char* shown :
       {"play  [Button -> ui_manager.play_main, Text \"Play\"",
        "caeer_level_3  [Button -> ui_manager.ca_play(3), Text \"3\"", "Slider -> ui_manager.set_traffic"}) {
    EXPECT_NE(tree.find(shown), std::string::npos) << shown << "\n" << tree;
  }
}

// The real game, twice from one seed: every answer, the hash last, must come
// out the same, and none of them may be a failure.
struct ReplayCase {
  // Becomes the ending of the test's name, so it may hold only letters, digits and underscores and
  // must differ between cases.
  const char* name;
  std::uint64_t seed;
  const char* script;
};

class HostDeterminism : public ::testing::TestWithParam<ReplayCase> {};

// Each run starts a new process on an empty memory store, so the seed and the script are all the
// two have in common.
TEST_P(HostDeterminism, SameScriptAndSeedReplayTheGameExactly) {
  HostOptions seeded = in_memory();
  seeded.seed = GetParam().seed;
  const Outcome first = run(seeded, GetParam().script);
  const Outcome second = run(seeded, GetParam().script);
  ASSERT_EQ(first.status, 0) << first.out;
  // A rejected command does not change the exit status, so a mistyped script line would pass
  // unnoticed without this search.
  EXPECT_EQ(first.out.find("\"ok\":false"), std::string::npos) << first.out;
  EXPECT_EQ(first.out, second.out);
  // Guards the comparison above: two outputs without a hash could match and say little about the
  // state of the game.
  EXPECT_NE(first.out.find("\"hash\""), std::string::npos);
}

// The settings are stored before the level is loaded so that they are in place when it is built.
// The career case loads the level twice in one process, so its second hash also covers what the
// first visit left behind.
INSTANTIATE_TEST_SUITE_P(Scripts, HostDeterminism,
                         ::testing::Values(
                             // Career levels draw their time of day and weather.
                             ReplayCase{"career_level", 11,
                                        "start\nrun-game 8.5\nstore set string main_mode career\nload level\n"
                                        "frames 120\nrender\nhash\nload level\nframes 5\nhash\n"},
                             // The town tour in traffic: the route, the AI cars, the passengers
                             // boarding at the stops and every answer on the way.
                             ReplayCase{
                                 "town_tour_in_traffic", 5,
                                 "start\nload menu\nstore set float t_intensity 0.5\nload level\n"
                                 "stats set current_gas 1\ngoto stop_3\nrun-game 5\ngoto stop_7\nrun-game 5\n"
                                 "goto stop_11\ntraffic\nvehicle\nhash\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tav::host
