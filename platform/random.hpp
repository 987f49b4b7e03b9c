#pragma once
// The seeded random source of a process (xoshiro256**). Its own mappings to
// ranges keep runs identical across standard libraries, which std's
// distributions do not promise.

#include <array>
#include <cstdint>

namespace tav {

class Random {
public:
  explicit Random(std::uint64_t seed = 1) { reseed(seed); }
  void reseed(std::uint64_t seed);

  [[nodiscard]] std::uint64_t next();
  /// A uniformly random integer from `low` to `high`, both included.
  [[nodiscard]] std::int32_t int_between(std::int32_t low, std::int32_t high);
  /// A uniformly random float from `low` to `high`, both included.
  [[nodiscard]] float float_between(float low, float high);

  [[nodiscard]] const std::array<std::uint64_t, 4>& state() const { return state_; }

private:
  std::array<std::uint64_t, 4> state_{};
};

} // namespace tav
