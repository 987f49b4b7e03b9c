// The street in the window: what a drive sounds like, with SDL's disk audio
// driver, which writes the mixed output (32-bit float, mono, 44.1 kHz, as the
// client opens it) to a file, read back here; and the marker over a stop
// where someone waits, in the window's picture. Under Xvfb; skipped where
// xvfb-run is missing.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double rate = 44100.0;
constexpr std::size_t window = 4096; // about a tenth of a second

bool have_xvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

/// Runs the client on `script` with `audio` as SDL's audio settings; its picture goes to `name`.png.
void run_client(const std::string& name, const std::string& script, const std::string& audio) {
  const fs::path dir = fs::path(TAV_TEST_DIR) / "street";
  fs::create_directories(dir);
  const fs::path script_file = dir / (name + ".tvs");
  std::ofstream(script_file) << script;
  fs::remove(dir / (name + ".png"));
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + audio +
                              " xvfb-run -a -s '-screen 0 1280x720x24' " + std::string(TAV_CLIENT_BINARY) +
                              " --memory-store --seed 1 --script " + script_file.string() + " --screenshot " +
                              (dir / (name + ".png")).string() + " --after-frames 1 >/dev/null 2>" +
                              (dir / (name + ".err")).string();
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

/// The samples the client played while it ran `script`.
std::vector<float> heard_while(const std::string& name, const std::string& script) {
  const fs::path samples = fs::path(TAV_TEST_DIR) / "street" / (name + ".raw");
  fs::create_directories(samples.parent_path());
  fs::remove(samples);
  run_client(name, script, "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + samples.string());
  std::ifstream in(samples, std::ios::binary);
  std::vector<float> out;
  float sample = 0.0F;
  while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) {
    out.push_back(sample);
  }
  return out;
}

/// A free ride by day: standing for a second, then the gas pedal held.
std::string drive(const std::string& sound) {
  // A player who has been here before ("onces" stored), so the menu's first
  // run does not turn the sound back on.
  return "start\nstore set string onces done\nstore set string sound " + sound +
         "\nload menu\nstore set string main_mode free\nstore set int mode 1\nstore set int weather 1\nload "
         "level\n"
         "stats set current_gas 1\nframes 60\npointer down 1175 605\nframes 420\n";
}

double rms(const float* samples, std::size_t count) {
  double sum = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    sum += static_cast<double>(samples[i]) * samples[i];
  }
  return count == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(count));
}

/// The strongest frequency from 25 to 300 Hz in `window` samples, by a
/// Goertzel filter every hertz over a Hann window: where the engine's note lies.
double strongest_hz(const float* samples) {
  double best = 0.0;
  double best_power = -1.0;
  for (double hz = 25.0; hz <= 300.0; hz += 1.0) {
    const double coefficient = 2.0 * std::cos(2.0 * M_PI * hz / rate);
    double s1 = 0.0;
    double s2 = 0.0;
    for (std::size_t i = 0; i < window; ++i) {
      const double hann = 0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / (window - 1));
      const double s = samples[i] * hann + coefficient * s1 - s2;
      s2 = s1;
      s1 = s;
    }
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    if (power > best_power) {
      best_power = power;
      best = hz;
    }
  }
  return best;
}

double median(std::vector<double> values) {
  if (values.empty()) {
    return 0.0;
  }
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2),
                   values.end());
  return values[values.size() / 2];
}

class StreetWindow : public ::testing::Test {
protected:
  void SetUp() override {
    if (!have_xvfb()) {
      GTEST_SKIP() << "xvfb-run is not installed (scripts/deps test installs it)";
    }
  }
};

// The engine is heard from the first second of the level, and its note
// climbs as the taxi gathers speed: the strongest low frequency of the last
// windows well above that of the first.
TEST_F(StreetWindow, ADriveIsHeardAndTheEngineRisesWithSpeed) {
  const std::vector<float> samples = heard_while("drive", drive("on"));
  ASSERT_GT(samples.size(), 20 * window) << "the disk driver wrote too little";
  EXPECT_GT(rms(samples.data(), samples.size()), 0.02);
  std::vector<double> notes;
  for (std::size_t at = 0; at + window <= samples.size(); at += window) {
    if (rms(&samples[at], window) < 0.01) {
      continue; // the menu before the level, and the fade of the end
    }
    notes.push_back(strongest_hz(&samples[at]));
  }
  ASSERT_GE(notes.size(), 10U);
  const std::size_t fifth = notes.size() / 5;
  const double first = median({notes.begin(), notes.begin() + static_cast<std::ptrdiff_t>(fifth)});
  const double last = median({notes.end() - static_cast<std::ptrdiff_t>(fifth), notes.end()});
  EXPECT_GT(last, first + 30.0) << "engine note at the start " << first << " Hz, at the end " << last
                                << " Hz";
}

// Sound off in the settings: the same drive plays nothing at all.
TEST_F(StreetWindow, SoundOffIsSilent) {
  const std::vector<float> samples = heard_while("silent", drive("off"));
  ASSERT_GT(samples.size(), 20 * window) << "the disk driver wrote too little";
  EXPECT_EQ(rms(samples.data(), samples.size()), 0.0);
}

/// Pixels of the beacon's orange in `name`.png, within the given rows and columns.
int beacon_pixels(const std::string& name, int x0, int y0, int x1, int y1) {
  const fs::path file = fs::path(TAV_TEST_DIR) / "street" / (name + ".png");
  int w = 0;
  int h = 0;
  int channels = 0;
  unsigned char* data = stbi_load(file.c_str(), &w, &h, &channels, 3);
  if (data == nullptr) {
    ADD_FAILURE() << "no picture " << file;
    return -1;
  }
  int count = 0;
  for (int y = y0; y < std::min(y1, h); ++y) {
    for (int x = x0; x < std::min(x1, w); ++x) {
      const unsigned char* p = data + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 3;
      // Orange, lit or in shade: far more red than green, far more green than blue.
      if (p[0] > 90 && p[1] > p[0] / 3 && p[1] < p[0] * 3 / 4 && p[2] < p[1] / 2) {
        ++count;
      }
    }
  }
  stbi_image_free(data);
  return count;
}

// Seen from high behind the taxi at a stop: the marker stands over the
// stop while its passenger waits, and is gone once the stop is a destination.
TEST_F(StreetWindow, TheMarkerOverAStopShowsWhileSomeoneWaitsThere) {
  const std::string view =
      "start\nload menu\nstore set string main_mode free\nstore set int mode 1\n"
      "store set int weather 1\nload level\nframes 2\nplace stop_2\nframes 2\n"
      "set camera FollowCamera.distance 30\nset camera FollowCamera.height 6\nframes 60\n";
  run_client("waiting", view, "SDL_AUDIODRIVER=dummy");
  run_client("nobody_waits", view + "set stops/stop_2 MapMarker.status dropper\nframes 2\n",
             "SDL_AUDIODRIVER=dummy");
  // Over the shelter, right of the road and above the roofs of the cars.
  EXPECT_GT(beacon_pixels("waiting", 640, 150, 900, 340), 300);
  EXPECT_EQ(beacon_pixels("nobody_waits", 640, 150, 900, 340), 0);
}

} // namespace
