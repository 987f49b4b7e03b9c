/*
 * Turns one 64-bit seed into a repeatable stream of numbers: the seed fills four state words, each
 * draw steps them, and the range functions build on those draws. The same seed and the same calls
 * in the same order give the same results, so an extra draw anywhere shifts all later ones.
 */
#include "platform/random.hpp"

#include <utility>

namespace tav {

namespace {

std::uint64_t splitmix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30U)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27U)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31U);
}

std::uint64_t rotl(std::uint64_t x, int k) {
  return (x << static_cast<unsigned>(k)) | (x >> (64U - static_cast<unsigned>(k)));
}

} // namespace

void Random::reseed(std::uint64_t seed) {
  for (auto& word : state_) {
    word = splitmix64(seed);
  }
}

std::uint64_t Random::next() {
  const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
  // Taken before state_[1] is overwritten below; the last xor needs the old value.
  const std::uint64_t t = state_[1] << 17U;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = rotl(state_[3], 45);
  return result;
}

std::int32_t Random::int_between(std::int32_t low, std::int32_t high) {
  if (low > high) {
    std::swap(low, high);
  }
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low) + 1;
  // Rejection keeps every value equally likely.
  const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
  std::uint64_t draw = next();
  // The limit is a multiple of span. For 1 to 6 it is UINT64_MAX - 3, so the four highest draws
  // are thrown away.
  while (draw >= limit) {
    draw = next();
  }
  return static_cast<std::int32_t>(static_cast<std::int64_t>(low) + static_cast<std::int64_t>(draw % span));
}

float Random::float_between(float low, float high) {
  constexpr double top = static_cast<double>((1U << 24U) - 1U);
  const double unit = static_cast<double>(next() >> 40U) / top; // 0 to 1, both included
  return static_cast<float>(low + (static_cast<double>(high) - low) * unit);
}

} // namespace tav
