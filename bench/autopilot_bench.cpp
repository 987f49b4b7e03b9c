// A whole ten-level career played by the autopilot headless, from the
// opening scene through the menu and every ride, on a memory store: how
// long it takes, and what it played (frames, game time, levels won), so a
// slower run can be told from a longer one. The target is 4,000 times
// faster than real time, with all ten levels won.

#include "host/autopilot_run.hpp"
#include "sim/json.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>
#include <string>

namespace {

void BM_AutopilotCareer(benchmark::State& state) {
  tav::host::HostOptions options;
  options.memory_store = true;
  options.autopilot = tav::sim::AutopilotPlan{tav::sim::AutopilotMode::career, 10};
  std::string last;
  double seconds = 0.0;
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    std::ostringstream out;
    std::ostringstream err;
    if (tav::host::run_autopilot(options, out, err) != tav::host::exit_passed) {
      state.SkipWithError(("the autopilot stopped: " + err.str()).c_str());
      return;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
      last = line;
    }
  }
  const auto summary = tav::sim::json::parse(last);
  state.counters["levels_won"] = summary["levels_won"].get<double>();
  state.counters["levels_lost"] = summary["levels_lost"].get<double>();
  state.counters["frames"] = summary["frames"].get<double>();
  state.counters["game_minutes"] = summary["game_time"].get<double>() / 60.0;
  state.counters["times_real_time"] =
      summary["game_time"].get<double>() * static_cast<double>(state.iterations()) / seconds;
  state.counters["target_times_real_time"] = 4000;
  state.counters["frames_per_s"] = benchmark::Counter(
      summary["frames"].get<double>() * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutopilotCareer)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
