// Commands that run frames while they hold scene objects: a frame may unload
// the scene (a restart asked for on the pause panel takes effect in the next
// frame), and what they held must then be found gone, not used.

#include "host/headless.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <vector>

namespace tav::host {
namespace {

std::vector<nlohmann::json> answers(const std::string& script) {
  HostOptions options;
  options.memory_store = true;
  std::istringstream in(script);
  std::ostringstream out;
  std::ostringstream err;
  run_script(options, in, out, err, false);
  std::vector<nlohmann::json> lines;
  std::istringstream reader(out.str());
  for (std::string line; std::getline(reader, line);) {
    if (line.starts_with("{")) {
      lines.push_back(nlohmann::json::parse(line));
    }
  }
  return lines;
}

TEST(SceneChange, CommandsThatRunFramesFindTheirObjectsGoneAfterARestart) {
  const std::string restart_asked = "start\nload level\nstats set current_gas 1\nframes 2\npress hud/pause\n"
                                    "press hud/panel_handler/game_paused/restart\n";
  const char* commands[] = {"place stop_5", "goto stop_5", "cruise 20 for 1"};
  for (const char* command : commands) {
    SCOPED_TRACE(command);
    const auto lines = answers(restart_asked + command + "\nstate\n");
    ASSERT_GE(lines.size(), 2U);
    const nlohmann::json& answer = lines[lines.size() - 2];
    EXPECT_FALSE(answer.value("ok", true)) << answer.dump();
    EXPECT_NE(answer.value("error", std::string()).find("went away"), std::string::npos) << answer.dump();
    // The run goes on in the restarted level.
    EXPECT_EQ(lines.back().value("scene_name", std::string()), "level") << lines.back().dump();
  }
}

} // namespace
} // namespace tav::host
