/*
 * Sorts a run's frame times once, picks three percentiles out of the sorted list and prints them
 * as a line of text.
 */
#include "client/frame_times.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tav::client {

namespace {
// Needs an ascending, non-empty list. For 10 times, 95 percent gives ceil(9.5) = 10, the tenth
// value at index 9; the lower clamp keeps a percent of 0 from reaching below the first.
double nearest_rank(const std::vector<double>& sorted, double percent) {
  const auto rank = static_cast<std::size_t>(std::ceil(percent / 100.0 * static_cast<double>(sorted.size())));
  return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}
} // namespace

FramePercentiles percentiles(std::vector<double> milliseconds) {
  if (milliseconds.empty()) {
    return {};
  }
  std::sort(milliseconds.begin(), milliseconds.end());
  return {nearest_rank(milliseconds, 50.0), nearest_rank(milliseconds, 95.0),
          nearest_rank(milliseconds, 99.0)};
}

std::string describe(const FramePercentiles& p, std::size_t frames) {
  char line[128];
  std::snprintf(line, sizeof line, "frames %zu  p50 %.2f ms  p95 %.2f ms  p99 %.2f ms", frames, p.p50, p.p95,
                p.p99);
  return line;
}

} // namespace tav::client
