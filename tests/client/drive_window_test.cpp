// The first career level and the first challenge level won in the window by
// keys alone and by a pad alone. Each recorded drive of tests/drives (made
// by tests/drives/make_drive, docs/recorded_drives.md) is played from a fresh
// store through SDL's own events (key presses on its queue; the buttons and
// triggers of its virtual game controller) and must end on the
// level-complete panel; and each keeps a human pace, made of key or button
// presses and releases only. Under Xvfb; skipped where xvfb-run is missing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int frames_per_second = 60;
constexpr int most_changes_a_second = 10;

struct Drive {
  const char* file;  ///< in tests/drives
  const char* level; ///< --level's words
  const char* by;    ///< "key" or "pad": the only device its lines may use
};

void PrintTo(const Drive& drive, std::ostream* out) { *out << drive.file; }

std::string text_of(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class RecordedDriveWins : public ::testing::TestWithParam<Drive> {};

TEST_P(RecordedDriveWins, AtAHumanPace) {
  const Drive& drive = GetParam();
  const fs::path file = fs::path(TAV_DRIVES_DIR) / drive.file;
  std::istringstream lines(text_of(file));
  std::vector<long> frames;
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line.front() == '#') {
      continue;
    }
    std::istringstream words(line);
    long frame = 0;
    std::string device;
    std::string name;
    std::string state;
    ASSERT_TRUE(words >> frame >> device >> name >> state) << line;
    EXPECT_EQ(device, drive.by) << line;
    EXPECT_TRUE(state == "down" || state == "up") << line;
    frames.push_back(frame);
  }
  ASSERT_FALSE(frames.empty()) << file;
  // No second of the drive holds more than ten changes.
  for (std::size_t i = 0; i + most_changes_a_second < frames.size(); ++i) {
    EXPECT_GE(frames[i + most_changes_a_second] - frames[i], frames_per_second)
        << "eleven changes within a second from frame " << frames[i];
  }
}

TEST_P(RecordedDriveWins, InTheWindow) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "xvfb-run is not installed";
  }
  const Drive& drive = GetParam();
  const fs::path dir = fs::path(TAV_TEST_DIR) / "drives";
  fs::create_directories(dir);
  const std::string name = fs::path(drive.file).stem().string();
  const fs::path out = dir / (name + ".out");
  const fs::path picture = dir / (name + ".png");
  fs::remove(out);
  fs::remove(picture);
  // The picture is the window after the drive: the level-complete panel.
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 "
                              "1280x720x24' " +
                              std::string(TAV_CLIENT_BINARY) + " --memory-store --seed 1 --level " +
                              drive.level + " --drive " + (fs::path(TAV_DRIVES_DIR) / drive.file).string() +
                              " --screenshot " + picture.string() + " --after-frames 1 >" + out.string() +
                              " 2>" + (dir / (name + ".err")).string();
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  const std::string said = text_of(out);
  EXPECT_NE(said.find("\"drive\":\"complete\""), std::string::npos) << said;
  EXPECT_TRUE(fs::exists(picture));
}

INSTANTIATE_TEST_SUITE_P(FirstLevels, RecordedDriveWins,
                         ::testing::Values(Drive{"career_1_keys.txt", "career 1", "key"},
                                           Drive{"career_1_pad.txt", "career 1", "pad"},
                                           Drive{"challenge_1_keys.txt", "challenge 1", "key"},
                                           Drive{"challenge_1_pad.txt", "challenge 1", "pad"}),
                         [](const ::testing::TestParamInfo<Drive>& info) {
                           return fs::path(info.param.file).stem().string();
                         });

} // namespace
