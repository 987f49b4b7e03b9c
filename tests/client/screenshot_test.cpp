// The client in a window under Xvfb (Mesa's software renderer): it runs a
// script in the simulator's grammar, takes a screenshot, and the pictures are
// checked here. Skipped where xvfb-run is missing; the test command installs it.

#include "content/game_content.hpp"
#include "content/scenes.hpp"
#include "platform/minimap.hpp"
#include "platform/process.hpp"
#include "platform/ui.hpp"
#include "platform/vehicle.hpp"
#include "tests/engine/probe.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;

  [[nodiscard]] const unsigned char* at(int x, int y) const {
    return &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                 static_cast<std::size_t>(x)) *
                3];
  }
};

struct Rect {
  int x, y, w, h;
};

Picture load_png(const fs::path& file) {
  Picture p;
  int channels = 0;
  unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 3);
  if (data != nullptr) {
    p.rgb.assign(data, data + static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 3);
    stbi_image_free(data);
  }
  return p;
}

struct ClientRun {
  std::string answers; ///< the script's JSON answers, one a line
  int status = -1;
  Picture picture;
};

bool have_xvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

/// Runs the client on `script` (simulator commands) and returns its answers and picture.
ClientRun run_client(const std::string& name, const std::string& script,
                     const std::string& screen = "1280x720x24", const std::string& options = "") {
  const fs::path dir = fs::path(TAV_TEST_DIR) / "screenshots";
  fs::create_directories(dir);
  const fs::path script_file = dir / (name + ".tvs");
  const fs::path picture = dir / (name + ".png");
  std::ofstream(script_file) << script;
  fs::remove(picture);
  // Mesa and D-Bus keep allocations past exit that LeakSanitizer cannot
  // attribute; the client's own code is leak-checked by the unit tests.
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 " +
                              screen + "' " + std::string(TAV_CLIENT_BINARY) +
                              " --memory-store --seed 1 --script " + script_file.string() + " --screenshot " +
                              picture.string() + " --after-frames 1 " + options + " 2>" +
                              (dir / (name + ".err")).string();
  ClientRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return run;
  }
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
    run.answers += buffer;
  }
  run.status = pclose(pipe);
  run.picture = load_png(picture);
  return run;
}

/// The level in free ride at time of day `mode` (1 day, 3 night), weather normal.
std::string free_ride(int mode, const std::string& after = {}) {
  return "start\nstore set string main_mode free\nstore set int mode " + std::to_string(mode) +
         "\nstore set int weather 1\nload level\nframes 2\n" + after;
}

/// The answers of one kind (their key, as "vehicle" or "object"), in order.
std::vector<nlohmann::json> answers_of(const ClientRun& run, const std::string& key) {
  std::vector<nlohmann::json> found;
  std::istringstream lines(run.answers);
  std::string line;
  while (std::getline(lines, line)) {
    auto answer = nlohmann::json::parse(line, nullptr, false);
    if (answer.is_object() && answer.contains(key)) {
      found.push_back(std::move(answer[key]));
    }
  }
  return found;
}

/// Canvas rect to picture pixels (the window is the canvas's size, but say so only once).
Rect on_picture(const Picture& p, double x, double y, double w, double h) {
  const double sx = p.width / 1280.0;
  const double sy = p.height / 720.0;
  return {static_cast<int>(x * sx), static_cast<int>(y * sy), static_cast<int>(w * sx),
          static_cast<int>(h * sy)};
}

std::array<double, 3> mean_colour(const Picture& p, Rect r) {
  std::array<double, 3> sum{};
  for (int y = r.y; y < r.y + r.h; ++y) {
    for (int x = r.x; x < r.x + r.w; ++x) {
      for (int c = 0; c < 3; ++c) {
        sum[static_cast<std::size_t>(c)] += p.at(x, y)[c];
      }
    }
  }
  for (double& s : sum) {
    s /= static_cast<double>(r.w) * r.h * 255.0;
  }
  return sum;
}

bool differs(const Picture& a, const Picture& b, int x, int y) {
  constexpr int threshold = 24;
  for (int c = 0; c < 3; ++c) {
    if (std::abs(a.at(x, y)[c] - b.at(x, y)[c]) > threshold) {
      return true;
    }
  }
  return false;
}

class ClientScreenshot : public ::testing::Test {
protected:
  void SetUp() override {
    if (!have_xvfb()) {
      GTEST_SKIP() << "xvfb-run is not installed (scripts/deps test installs it)";
    }
  }
};

/// Script lines that set one field on every object `prefix`1 to `prefix``count`.
std::string on_each(const std::string& prefix, int count, const std::string& field_and_value) {
  std::string lines;
  for (int i = 1; i <= count; ++i) {
    lines += "set " + prefix + std::to_string(i) + " " + field_and_value + "\n";
  }
  return lines;
}

double brightness(const unsigned char* px) { return (px[0] + px[1] + px[2]) / (3.0 * 255.0); }

// The town's default size: five lines of roads, 40 roads between crossings, a
// lamp either side of each, 64 buildings.
constexpr int town_lamps = 80;
constexpr int town_buildings = 64;

TEST_F(ClientScreenshot, AtNightTheLampsAndHeadlightsLightTheStreet) {
  // The same night twice: once as the town is, once with every lamp and the
  // taxi drawn as plain shapes, which cast no light.
  const ClientRun lit = run_client("night_lit", free_ride(3, "frames 20\n"));
  const ClientRun dark = run_client(
      "night_dark", free_ride(3, on_each("street_lamps/lamp_", town_lamps, "MeshRenderer.model primitive") +
                                     "set default_vehicle MeshRenderer.model primitive\nframes 20\n"));
  ASSERT_EQ(lit.status, 0) << lit.answers;
  ASSERT_EQ(dark.status, 0) << dark.answers;
  // The street round the taxi, below the buildings' windows and clear of the HUD.
  const Rect street = on_picture(lit.picture, 220, 380, 720, 160);
  double pool = 0.0;
  double between = 0.0;
  int pooled = 0;
  int others = 0;
  for (int y = street.y; y < street.y + street.h; ++y) {
    for (int x = street.x; x < street.x + street.w; ++x) {
      const double b = brightness(lit.picture.at(x, y));
      if (b - brightness(dark.picture.at(x, y)) > 0.12) {
        pool += b;
        ++pooled;
      } else {
        between += b;
        ++others;
      }
    }
  }
  ASSERT_GT(pooled, 3000) << "the lights lit hardly any of the street";
  ASSERT_GT(others, 3000) << "the lights lit all of the street, as if it were day";
  EXPECT_GT(pool / pooled, 2.0 * (between / others))
      << "where the lights fall is not brighter than between them";
}

TEST_F(ClientScreenshot, ByDayTheBuildingsCastShadowsOnTheRoad) {
  // The same sunny street with and without what stands beside it.
  const std::string flat =
      on_each("buildings/building_", town_buildings, "MeshRenderer.size {\"x\":0,\"y\":0,\"z\":0}") +
      on_each("street_lamps/lamp_", town_lamps, "MeshRenderer.size {\"x\":0,\"y\":0,\"z\":0}");
  const ClientRun sunny = run_client("day_shadows", free_ride(1, "frames 20\n"));
  const ClientRun bare = run_client("day_no_casters", free_ride(1, flat + "frames 20\n"));
  ASSERT_EQ(sunny.status, 0) << sunny.answers;
  ASSERT_EQ(bare.status, 0) << bare.answers;
  // The road and pavements ahead of and round the taxi.
  const Rect road = on_picture(sunny.picture, 220, 400, 700, 140);
  int shaded = 0;
  for (int y = road.y; y < road.y + road.h; ++y) {
    for (int x = road.x; x < road.x + road.w; ++x) {
      const double with = brightness(sunny.picture.at(x, y));
      const double without = brightness(bare.picture.at(x, y));
      shaded += with < 0.8 * without ? 1 : 0;
    }
  }
  EXPECT_GT(shaded, 4000) << "no shadow falls on the road";
}

TEST_F(ClientScreenshot, TheLevelIsDrawnNotBlank) {
  const ClientRun run = run_client("not_blank", free_ride(1));
  ASSERT_EQ(run.status, 0) << run.answers;
  ASSERT_EQ(run.picture.width, 1280);
  ASSERT_EQ(run.picture.height, 720);
  // Sky, road, grass, vehicle and labels: many colours, none of them the whole picture.
  std::map<int, int> buckets;
  for (int y = 0; y < run.picture.height; y += 2) {
    for (int x = 0; x < run.picture.width; x += 2) {
      const unsigned char* px = run.picture.at(x, y);
      ++buckets[(px[0] / 32) * 64 + (px[1] / 32) * 8 + px[2] / 32];
    }
  }
  int largest = 0;
  int total = 0;
  for (const auto& [bucket, count] : buckets) {
    largest = std::max(largest, count);
    total += count;
  }
  EXPECT_GE(buckets.size(), 8U);
  EXPECT_LT(largest, total * 6 / 10);
}

TEST_F(ClientScreenshot, ADaySkyAndANightSkyDiffer) {
  const ClientRun day = run_client("day", free_ride(1));
  const ClientRun night = run_client("night", free_ride(3));
  ASSERT_EQ(day.status, 0) << day.answers;
  ASSERT_EQ(night.status, 0) << night.answers;
  // The sky seen down the street ahead, between the buildings on either side.
  const Rect sky = on_picture(day.picture, 660, 10, 240, 130);
  const auto d = mean_colour(day.picture, sky);
  const auto n = mean_colour(night.picture, sky);
  const double day_light = (d[0] + d[1] + d[2]) / 3;
  const double night_light = (n[0] + n[1] + n[2]) / 3;
  EXPECT_GT(day_light, 0.45);
  EXPECT_LT(night_light, 0.3);
  EXPECT_GT(day_light - night_light, 0.3);
}

TEST_F(ClientScreenshot, TheHeadUpDisplayIsDrawnWhereItsRectsSay) {
  const std::vector<std::string> labels{"hud/seats", "hud/drops",  "hud/earns",  "hud/lic",
                                        "hud/cost",  "hud/f_cost", "hud/s_limit"};
  std::string ask;
  std::string empty;
  for (const std::string& label : labels) {
    ask += "object " + label + "\n";
    empty += "set " + label + " Text.text \"\"\n";
  }
  const ClientRun with = run_client("hud", free_ride(1, ask));
  const ClientRun without = run_client("no_hud", free_ride(1, empty));
  ASSERT_EQ(with.status, 0) << with.answers;
  ASSERT_EQ(without.status, 0) << without.answers;
  ASSERT_EQ(with.picture.width, without.picture.width);

  // The rects as the game holds them, from the script's answers.
  std::vector<Rect> rects;
  std::istringstream lines(with.answers);
  std::string line;
  while (std::getline(lines, line)) {
    const auto answer = nlohmann::json::parse(line, nullptr, false);
    if (answer.is_object() && answer.contains("object") && answer["object"].contains("Text")) {
      const auto& r = answer["object"]["Text"]["rect"];
      rects.push_back(on_picture(with.picture, r["x"], r["y"], r["w"], r["h"]));
    }
  }
  ASSERT_EQ(rects.size(), labels.size()) << with.answers;

  const auto inside_any = [&](int x, int y) {
    for (const Rect& r : rects) {
      // Text may overhang its rect by its shadow's few pixels.
      if (x >= r.x - 4 && x < r.x + r.w + 4 && y >= r.y - 4 && y < r.y + r.h + 4) {
        return true;
      }
    }
    return false;
  };
  for (std::size_t i = 0; i < rects.size(); ++i) {
    int drawn = 0;
    const Rect& r = rects[i];
    for (int y = r.y; y < r.y + r.h; ++y) {
      for (int x = r.x; x < r.x + r.w; ++x) {
        drawn += differs(with.picture, without.picture, x, y) ? 1 : 0;
      }
    }
    EXPECT_GT(drawn, 40) << labels[i] << " shows nothing in its rect";
  }
  int stray = 0;
  for (int y = 0; y < with.picture.height; ++y) {
    for (int x = 0; x < with.picture.width; ++x) {
      stray += !inside_any(x, y) && differs(with.picture, without.picture, x, y) ? 1 : 0;
    }
  }
  EXPECT_EQ(stray, 0) << "the labels changed pixels outside their rects";
}

TEST_F(ClientScreenshot, StillSceneryChangedAfterItWasDrawnIsDrawnChanged) {
  // The ground is still scenery, drawn from a batch made on the first frame;
  // shrunk to nothing after two frames, it must go from the picture too.
  // Green pixels of the 3D view, left of the minimap and the pedals.
  const auto grass = [](const Picture& p) {
    const Rect view = on_picture(p, 0, 150, 940, 390);
    int n = 0;
    for (int y = view.y; y < view.y + view.h; y += 2) {
      for (int x = view.x; x < view.x + view.w; x += 2) {
        const unsigned char* px = p.at(x, y);
        // Green in the sun or in a building's shadow: by its share of the light, not its brightness.
        n += px[1] > 1.4 * px[0] + 8 && px[1] > 1.4 * px[2] + 8 ? 1 : 0;
      }
    }
    return n;
  };
  const ClientRun kept = run_client("ground_kept", free_ride(1, "frames 4\n"));
  const ClientRun gone = run_client(
      "ground_gone",
      free_ride(1, "frames 2\nset scenery/ground MeshRenderer.size {\"x\":0,\"y\":0,\"z\":0}\nframes 2\n"));
  ASSERT_EQ(kept.status, 0) << kept.answers;
  ASSERT_EQ(gone.status, 0) << gone.answers;
  EXPECT_GT(grass(kept.picture), 4000);
  // The trees' crowns are green too.
  EXPECT_LT(grass(gone.picture), grass(kept.picture) / 4);
}

TEST_F(ClientScreenshot, APressedGasPedalDrivesTheTaxiAndShowsHeld) {
  // The menu's first run stores the vehicle the level spawns; a full tank
  // lets the pedals work.
  const std::string level = "start\nload menu\nstore set string main_mode free\nstore set int mode 1\n"
                            "store set int weather 1\nload level\nstats set current_gas 1\nframes 2\n"
                            "object driving_controls/gas\nvehicle\n";
  const ClientRun pressed = run_client("gas_held", level + "pointer down 1175 605\nframes 90\nvehicle\n");
  const ClientRun idle = run_client("gas_idle", level + "frames 90\nvehicle\n");
  ASSERT_EQ(pressed.status, 0) << pressed.answers;
  ASSERT_EQ(idle.status, 0) << idle.answers;

  const auto moved = answers_of(pressed, "vehicle");
  const auto stood = answers_of(idle, "vehicle");
  ASSERT_EQ(moved.size(), 2U) << pressed.answers;
  ASSERT_EQ(stood.size(), 2U) << idle.answers;
  EXPECT_GT(moved[1]["speed_kmh"].get<double>(), 10.0);
  EXPECT_GT(moved[1]["position"]["z"].get<double>() - moved[0]["position"]["z"].get<double>(), 2.0);
  EXPECT_EQ(moved[1]["inputs"]["throttle"].get<double>(), 1.0);
  EXPECT_EQ(stood[1]["speed_kmh"].get<double>(), 0.0);

  // The pedal is drawn where its rect says, lit while held: the pointer
  // went down in the middle of that rect.
  const auto gas = answers_of(pressed, "object").at(0)["HoldButton"]["rect"];
  const Rect r = on_picture(pressed.picture, gas["x"], gas["y"], gas["w"], gas["h"]);
  ASSERT_TRUE(gas["x"] < 1175 && gas["x"].get<double>() + gas["w"].get<double>() > 1175 && gas["y"] < 605 &&
              gas["y"].get<double>() + gas["h"].get<double>() > 605)
      << gas;
  const auto held = mean_colour(pressed.picture, r);
  const auto not_held = mean_colour(idle.picture, r);
  EXPECT_GT(held[1], 0.45) << "the held pedal is not lit green";
  EXPECT_GT(held[1] - not_held[1], 0.08) << "the held pedal looks as when it is not held";
  // Not held, it is still drawn: green over the grey road.
  EXPECT_GT(not_held[1] - not_held[0], 0.1);
}

bool have_tesseract() { return std::system("command -v tesseract >/dev/null 2>&1") == 0; }

/// The words Debian's tesseract-ocr reads in `r` of the picture. Words are
/// white on coloured boards or dark on bright ones, so it reads the picture
/// twice, twice the size: once with only the white strokes kept, black on
/// white, and once with only the dark ones.
std::string read_words(const Picture& p, Rect r, const std::string& name) {
  std::string words;
  for (const bool dark_words : {false, true}) {
    const fs::path grey =
        fs::path(TAV_TEST_DIR) / "screenshots" / (name + (dark_words ? "_dark.pgm" : "_white.pgm"));
    {
      std::ofstream out(grey, std::ios::binary);
      out << "P5\n" << r.w * 2 << ' ' << r.h * 2 << "\n255\n";
      for (int y = 0; y < r.h * 2; ++y) {
        for (int x = 0; x < r.w * 2; ++x) {
          const unsigned char* px = p.at(r.x + x / 2, r.y + y / 2);
          const int light = (px[0] * 3 + px[1] * 6 + px[2]) / 10;
          const bool stroke = dark_words ? light < 70 : light > 215;
          out.put(static_cast<char>(stroke ? 0 : 255));
        }
      }
    }
    // One thread: the default team of threads only fights over the cores.
    const std::string command =
        "OMP_THREAD_LIMIT=1 tesseract " + grey.string() + " stdout --psm 11 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
      continue;
    }
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
      words += buffer;
    }
    pclose(pipe);
  }
  return words;
}

/// A free ride from the menu, after the menu's first run.
std::string ride_from_menu(const std::string& after) {
  return "start\nload menu\nstore set string main_mode free\nstore set int mode 1\nstore set int weather 1\n"
         "load level\nframes 2\n" +
         after;
}

TEST_F(ClientScreenshot, ThePanelsAndTheFinePopupAreReadableWords) {
  if (!have_tesseract()) {
    GTEST_SKIP() << "tesseract is not installed (scripts/deps test installs it)";
  }
  struct Case {
    std::string name;
    std::string script;
    std::vector<std::string> words;
  };
  const std::vector<Case> cases{
      {"ocr_pause", ride_from_menu("press hud/pause\nframes 2\n"), {"Paused", "Resume", "Restart", "Menu"}},
      {"ocr_complete",
       "start\nload menu\nstore set string main_mode challenge\nstore set int p_lvl_ch 1\n"
       "global set ui_manager.ttv 260\nload level\nstats set total_drops 1\n"
       "call game_manager game_manager get_rew\nframes 2\n",
       {"Level complete", "Next", "Restart", "Menu"}},
      {"ocr_fine",
       ride_from_menu(
           "stats set speed_limit -1\nframes 2\nglobal set warning_manager.time_left 0.05\nframes 4\n"),
       {"Speeding fine", "Pay"}},
  };
  for (const Case& c : cases) {
    const ClientRun run = run_client(c.name, c.script);
    ASSERT_EQ(run.status, 0) << c.name << run.answers;
    // The popup in the middle of the screen.
    const std::string read = read_words(run.picture, on_picture(run.picture, 340, 140, 600, 440), c.name);
    for (const std::string& word : c.words) {
      EXPECT_NE(read.find(word), std::string::npos) << c.name << ": \"" << word << "\" not read in:\n"
                                                    << read;
    }
  }
}

TEST_F(ClientScreenshot, TheLoadingBarFillsAsTheLevelLoads) {
  // The bar counts five hundred frames; the menu's own routine may load the
  // level before it is full, so the count is set where the picture is wanted.
  const auto loading_at = [](int count) {
    return "start\nload menu\nframes 2\npress main_ui/play\npress auto_ui/play\npress mode_ui/free\n"
           "press panel/free_ride/start\nframes 1\nglobal set loading.count " +
           std::to_string(count - 2) + "\nframes 1\n";
  };
  const ClientRun early = run_client("loading_4", loading_at(20));
  const ClientRun later = run_client("loading_40", loading_at(200));
  ASSERT_EQ(early.status, 0) << early.answers;
  ASSERT_EQ(later.status, 0) << later.answers;
  const auto filled = [](const Picture& p) {
    // Along the bar's middle line: the theme's green fill against the dark track.
    const Rect bar = on_picture(p, 240, 576, 800, 4);
    int green = 0;
    for (int x = bar.x; x < bar.x + bar.w; ++x) {
      const unsigned char* px = p.at(x, bar.y);
      green += px[1] > px[0] + 40 && px[1] > px[2] + 20 ? 1 : 0;
    }
    return static_cast<double>(green) / bar.w;
  };
  EXPECT_NEAR(filled(early.picture), 0.04, 0.03);
  EXPECT_NEAR(filled(later.picture), 0.40, 0.05);
}

using tav::HoldButton;
using tav::Minimap;
using tav::Object;
using tav::UiRect;
using tav::Vec2;
using tav::WidgetOrder;

/// Whether the picture shows more than a flat fill inside `at`.
bool drawn_in(const Picture& p, const UiRect& at) {
  std::map<int, int> colours;
  for (int y = std::max(static_cast<int>(at.y), 0); y < static_cast<int>(at.y + at.h) && y < p.height;
       y += 2) {
    for (int x = std::max(static_cast<int>(at.x), 0); x < static_cast<int>(at.x + at.w) && x < p.width;
         x += 2) {
      const unsigned char* px = p.at(x, y);
      ++colours[(px[0] / 32) * 64 + (px[1] / 32) * 8 + px[2] / 32];
    }
  }
  return colours.size() >= 3;
}

// The level as the client runs it below, made here too, for where its widgets go.
std::unique_ptr<tav::Process> free_ride_level() {
  auto process = tav::testing::fresh_process();
  tav::content::install(*process);
  process->store().set_string("main_mode", "free");
  process->scenes().load(tav::content::level_scene);
  for (int i = 0; i < 3; ++i) {
    process->frame();
  }
  return process;
}

TEST_F(ClientScreenshot, OnAScreenOf1024By768EveryControlIsInTheWindow) {
  const ClientRun run = run_client("small_screen", ride_from_menu(""), "1024x768x24");
  ASSERT_EQ(run.status, 0) << run.answers;
  // The whole screen: the widgets hold to its edges, whatever its shape.
  ASSERT_EQ(run.picture.width, 1024);
  ASSERT_EQ(run.picture.height, 768);
  const Vec2 screen{1024.0F, 768.0F};
  const auto process = free_ride_level();
  WidgetOrder order;
  order_widgets(process->world(), order);
  int controls = 0;
  for (const Object* object : order.drawn) {
    const UiRect* rect = nullptr;
    if (const auto* hold = object->get<HoldButton>(); hold != nullptr && hold->enabled()) {
      rect = &hold->rect;
    } else if (const auto* button = object->get<tav::Button>(); button != nullptr && button->enabled()) {
      rect = &button->rect;
    } else if (const auto* map = object->get<Minimap>(); map != nullptr && map->enabled()) {
      rect = &map->rect;
    }
    if (rect == nullptr) {
      continue;
    }
    ++controls;
    // Where the painter draws it and a press finds it.
    const UiRect at = placed_rect(*object, *rect, screen);
    EXPECT_GE(at.x, 0.0F) << object->path();
    EXPECT_GE(at.y, 0.0F) << object->path();
    EXPECT_LE(at.x + at.w, screen.x) << object->path();
    EXPECT_LE(at.y + at.h, screen.y) << object->path();
    // Drawn, not only placed: the control differs from a flat fill.
    EXPECT_TRUE(drawn_in(run.picture, at)) << object->path();
  }
  // The arrows, the pedals, the map, pause and options at least.
  EXPECT_GE(controls, 7) << "the level shows fewer controls than it has";
}

// Without a window manager, --fullscreen on a 1920x1080 screen draws the whole
// mode: the title screen's corner buttons are drawn in its corners.
TEST_F(ClientScreenshot, FullscreenDrawsForTheDesktopsWholeMode) {
  const ClientRun run =
      run_client("fullscreen", "start\nload menu\nframes 30\n", "1920x1080x24", "--fullscreen");
  ASSERT_EQ(run.status, 0) << run.answers;
  ASSERT_EQ(run.picture.width, 1920);
  ASSERT_EQ(run.picture.height, 1080);
  auto process = tav::testing::fresh_process();
  tav::content::install(*process);
  process->scenes().load(tav::content::menu_scene);
  process->frame();
  for (const char* path : {"main_ui/quit", "main_ui/helped", "main_ui/settings"}) {
    const Object* object = process->world().find(path);
    ASSERT_NE(object, nullptr) << path;
    const UiRect at = placed_rect(*object, object->get<tav::Button>()->rect, Vec2{1920.0F, 1080.0F});
    EXPECT_TRUE(drawn_in(run.picture, at)) << path;
  }
}

} // namespace

namespace {

// The AdMob banner sits in the top-left corner from start-up; a full-screen
// video card takes the whole window over the menu and hides its offers.
TEST_F(ClientScreenshot, TheBannerAndAFullScreenVideoCardAreDrawn) {
  const std::string to_menu = "ad fill admob banner always\nad fill video_service video always\nstart\n"
                              "until state scene_name == menu\nframes 2\n";
  const ClientRun menu = run_client("ad_banner", to_menu);
  const ClientRun video = run_client("ad_video", to_menu + "press main_ui/videooriginalbtn\nframes 2\n");
  ASSERT_EQ(menu.status, 0) << menu.answers;
  ASSERT_EQ(video.status, 0) << video.answers;
  const auto banner = mean_colour(menu.picture, on_picture(menu.picture, 200, 30, 100, 12));
  EXPECT_GT(banner[0], 0.8) << "the banner's yellow";
  EXPECT_GT(banner[1], 0.6);
  EXPECT_LT(banner[2], 0.4);
  const auto offer_before = mean_colour(menu.picture, on_picture(menu.picture, 900, 640, 90, 40));
  const auto card = mean_colour(video.picture, on_picture(video.picture, 160, 500, 60, 60));
  EXPECT_LT(card[0], 0.2) << "the card's dark blue";
  EXPECT_GT(card[2], card[0]);
  const auto offer_under = mean_colour(video.picture, on_picture(video.picture, 900, 660, 90, 30));
  EXPECT_LT(offer_under[2], offer_before[2] * 0.5) << "the menu beneath is darkened";
}

} // namespace

namespace {

/// Pixels of `r` near `colour` (each channel within 0.15).
int pixels_near(const Picture& p, Rect r, std::array<double, 3> colour) {
  int n = 0;
  for (int y = r.y; y < r.y + r.h; ++y) {
    for (int x = r.x; x < r.x + r.w; ++x) {
      bool near = true;
      for (int c = 0; c < 3; ++c) {
        near = near && std::abs(p.at(x, y)[c] / 255.0 - colour[static_cast<std::size_t>(c)]) < 0.15;
      }
      n += near ? 1 : 0;
    }
  }
  return n;
}

constexpr std::array<double, 3> waiting_cyan{0.2, 0.85, 1.0};

// A fine that takes the earnings below 0 turns their label red; the check 3 s
// later fails the level, and the failed panel says why.
TEST_F(ClientScreenshot, EarningsBelowZeroShowRedAndTheFailedPanelSaysWhy) {
  const std::string fined =
      ride_from_menu("stats set current_earning 5\ncall game_manager game_manager set_fine\nframes 2\n");
  const ClientRun red = run_client("earnings_red", fined);
  const ClientRun failed = run_client("failed_broke", fined + "run 3.2\nframes 2\n");
  ASSERT_EQ(red.status, 0) << red.answers;
  ASSERT_EQ(failed.status, 0) << failed.answers;
  // The label's words, right of its icon.
  EXPECT_GT(pixels_near(red.picture, on_picture(red.picture, 56, 120, 200, 40), {1.0, 0.3, 0.25}), 60)
      << "the earnings of $ -45 are not red";
  if (!have_tesseract()) {
    GTEST_SKIP() << "tesseract is not installed (scripts/deps test installs it)";
  }
  const std::string read =
      read_words(failed.picture, on_picture(failed.picture, 340, 140, 600, 440), "failed_broke");
  for (const char* words : {"Level failed", "Your earnings fell below"}) {
    EXPECT_NE(read.find(words), std::string::npos) << "\"" << words << "\" not read in:\n" << read;
  }
}

// The map marks the stops where someone waits in cyan and leads the empty
// taxi there along a cyan route; with nobody waiting neither shows. Turned
// with the taxi, the same drive shows another map.
TEST_F(ClientScreenshot, TheMinimapMarksWaitingStopsAndTurnsWithTheTaxiWhenAsked) {
  const ClientRun waiting = run_client("map_waiting", ride_from_menu("frames 20\n"));
  const ClientRun nobody = run_client(
      "map_nobody", ride_from_menu(on_each("stops/stop_", 12, "MapMarker.status dummer") + "frames 20\n"));
  const std::string turn = "drive throttle 0.4 steer -1 for 2.2\n";
  const ClientRun north = run_client("map_north", ride_from_menu(turn));
  const ClientRun heading = run_client(
      "map_heading", "start\nload menu\nstore set string minimap heading\nstore set string main_mode free\n"
                     "store set int mode 1\nstore set int weather 1\nload level\nframes 2\n" +
                         turn);
  for (const ClientRun* run : {&waiting, &nobody, &north, &heading}) {
    ASSERT_EQ(run->status, 0) << run->answers;
  }
  const Rect map = on_picture(waiting.picture, 1056, 196, 200, 200);
  EXPECT_GT(pixels_near(waiting.picture, map, waiting_cyan), 400) << "no waiting stop or route is marked";
  EXPECT_LT(pixels_near(nobody.picture, map, waiting_cyan), 40) << "stops without passengers are marked";
  int different = 0;
  for (int y = map.y; y < map.y + map.h; ++y) {
    for (int x = map.x; x < map.x + map.w; ++x) {
      different += differs(north.picture, heading.picture, x, y) ? 1 : 0;
    }
  }
  EXPECT_GT(different, map.w * map.h / 5) << "the heading-up map looks as the north-up one";
}

} // namespace
