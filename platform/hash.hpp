#pragma once
// A hash over a canonical walk of the process state, for determinism checks.
// FNV-1a's step taken a 64-bit word at a time (a byte at a time costs eight
// dependent multiplies per word, most of a hash of the town), with the high
// half folded down after each so a change anywhere in a word reaches every bit.

#include "platform/portable.hpp"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace tav {

class StateHasher {
public:
  void bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (; size >= 8; p += 8, size -= 8) {
      std::uint64_t w = 0;
      std::memcpy(&w, p, 8);
      word(w);
    }
    if (size > 0) {
      std::uint64_t w = 0;
      std::memcpy(&w, p, size);
      word(w ^ (static_cast<std::uint64_t>(size) << 56));
    }
  }
  void add(std::string_view text) {
    add(static_cast<std::uint64_t>(text.size()));
    bytes(text.data(), text.size());
  }
  void add(std::uint64_t value) { word(value); }
  void add(std::int64_t value) { add(static_cast<std::uint64_t>(value)); }
  void add(std::int32_t value) { add(static_cast<std::uint64_t>(static_cast<std::int64_t>(value))); }
  void add(bool value) { add(static_cast<std::uint64_t>(value ? 1 : 0)); }
  void add(float value) { add(static_cast<std::uint64_t>(portable::bit_cast<std::uint32_t>(value))); }
  void add(double value) { add(portable::bit_cast<std::uint64_t>(value)); }
  /// Two floats in one word.
  void add(float a, float b) {
    add(static_cast<std::uint64_t>(portable::bit_cast<std::uint32_t>(a)) |
        (static_cast<std::uint64_t>(portable::bit_cast<std::uint32_t>(b)) << 32U));
  }

  [[nodiscard]] std::uint64_t value() const { return hash_; }

private:
  void word(std::uint64_t w) {
    hash_ = (hash_ ^ w) * 0x100000001b3ULL;
    hash_ ^= hash_ >> 29;
  }

  std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

} // namespace tav
