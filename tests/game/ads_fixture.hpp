#pragma once
// A run of the game with the simulated ad networks at hand: fills set per
// network and kind before the start-up, the opening scene's start-up run,
// and counts of what each network was asked.

#include "content/game_content.hpp"
#include "content/scenes.hpp"
#include "game/ads/AdsManager.hpp"
#include "platform/process.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

namespace tav::game {

class AdsRun {
public:
  explicit AdsRun(AdProfile profile = AdProfile::script)
      : process(std::make_unique<MemoryStore>(), ProcessOptions{1, 1.0 / 60.0, profile}) {
    content::install(process);
  }

  AdSimulation& sim() { return process.ads().networks().simulation(); }

  void fill(AdNetwork network, AdKind kind, bool filled = true, double latency = 0.0) {
    sim().set_fill(network, kind, {filled ? AdFill::Mode::always : AdFill::Mode::never, 1.0});
    sim().set_latency(network, kind, latency);
  }

  /// The opening scene's first frame: the start-up has run.
  void start() {
    process.scenes().load(content::opening_scene);
    process.frame();
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      process.frame();
    }
  }

  void seconds(double unscaled) { frames(static_cast<int>(unscaled * 60.0 + 0.5)); }

  AdsManager& manager() { return *AdsManager::Instance(process); }

  /// How often the network was asked `call`: an operation (a call's text up
  /// to "(") or a whole call's text.
  std::size_t calls(AdNetwork network, std::string_view call) {
    const auto list = sim().calls(network);
    return static_cast<std::size_t>(std::count_if(list.begin(), list.end(), [&](const AdCall& made) {
      return made.text == call || std::string_view(made.text).substr(0, made.text.find('(')) == call;
    }));
  }

  std::size_t log_count(std::string_view line) {
    const auto& lines = process.log().lines();
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
  }

  AdState state(AdNetwork network, AdKind kind) {
    for (const AdView& view : sim().ads(network)) {
      if (view.kind == kind) {
        return view.state;
      }
    }
    return AdState::none;
  }

  Process process;
};

} // namespace tav::game
