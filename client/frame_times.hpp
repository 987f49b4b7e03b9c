#pragma once
// Frame-time percentiles for --bench-frames.

#include <string>
#include <vector>

namespace tav::client {

struct FramePercentiles {
  double p50 = 0.0; ///< milliseconds
  double p95 = 0.0;
  double p99 = 0.0;
};

/// Nearest-rank percentiles of `milliseconds`; all zero when there are none.
[[nodiscard]] FramePercentiles percentiles(std::vector<double> milliseconds);

/// "frames 600  p50 4.10 ms  p95 5.20 ms  p99 6.00 ms"
[[nodiscard]] std::string describe(const FramePercentiles& p, std::size_t frames);

} // namespace tav::client
