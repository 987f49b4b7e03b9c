#pragma once
// A fresh process with the game's content, a first-run store and recorded ad
// calls. Tests change stored values, then start the level or another scene.

#include "content/game_content.hpp"
#include "content/scenes.hpp"
#include "game/state/game_stats.hpp"
#include "game/state/settings_keys.hpp"
#include "platform/process.hpp"
#include "platform/ui.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tav::game::testing {

class LevelFixture : public ::testing::Test {
protected:
  LevelFixture() {
    content::install(process);
    first_time_only(store());
  }

  Store& store() { return process.store(); }
  game_stats_record& stats() { return process.globals().get<game_stats_record>(); }
  template <class R> R& record() { return process.globals().get<R>(); }

  /// Loads the level and runs its first frame.
  void start_level() { start_scene(content::level_scene); }
  void start_scene(int index) {
    ASSERT_TRUE(process.scenes().load(index));
    process.frame();
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      process.frame();
    }
  }

  /// The object at `path`; fails the test when the scene has none.
  Object& object(std::string_view path) {
    Object* found = process.world().find(path);
    EXPECT_NE(found, nullptr) << "no object " << path;
    if (found == nullptr) {
      throw std::runtime_error("no object " + std::string(path));
    }
    return *found;
  }
  std::string text(std::string_view path) {
    const auto* label = object(path).get<Text>();
    return label == nullptr ? "<no label>" : label->text;
  }
  bool shown(std::string_view path) { return object(path).active_self(); }

  [[nodiscard]] std::size_t ad_calls(std::string_view name) const {
    return static_cast<std::size_t>(
        std::count(process.ads().calls().begin(), process.ads().calls().end(), name));
  }
  [[nodiscard]] bool logged(std::string_view part) { return logged_lines(part) > 0; }
  /// How many log lines contain `part`.
  [[nodiscard]] std::size_t logged_lines(std::string_view part) {
    const auto& lines = process.log().lines();
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(),
                      [part](std::string_view line) { return line.find(part) != std::string::npos; }));
  }

  Process process{std::make_unique<MemoryStore>()};
};

} // namespace tav::game::testing
