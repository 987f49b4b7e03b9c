// A whole ten-level career played by the autopilot headless, from the
// opening scene through the menu and every ride, on a memory store: how
// long it takes, and what it played (frames, game time, levels won), so a
// slower run can be told from a longer one.

#include "host/autopilot_run.hpp"
#include "sim/json.hpp"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

namespace {

void BM_AutopilotCareer(benchmark::State& state) {
  tav::host::HostOptions options;
  options.memory_store = true;
  options.autopilot = tav::sim::AutopilotPlan{tav::sim::AutopilotMode::career, 10};
  std::string last;
  for (auto _ : state) {
    std::ostringstream out;
    std::ostringstream err;
    if (tav::host::run_autopilot(options, out, err) != tav::host::exit_passed) {
      state.SkipWithError(("the autopilot stopped: " + err.str()).c_str());
      return;
    }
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
  state.counters["frames_per_s"] = benchmark::Counter(
      summary["frames"].get<double>() * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutopilotCareer)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
