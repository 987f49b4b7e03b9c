#pragma once
// What the checks at open throw when the file is not a settings database we
// can use: it gets moved aside and a fresh one takes its place.

#include "platform/store.hpp"

#include <string>
#include <utility>
#include <vector>

namespace tav::store_detail {

struct Damaged {
  using Kept = std::vector<std::pair<std::string, StoredValue>>;
  explicit Damaged(std::string why, Kept readable = {}) : reason(std::move(why)), kept(std::move(readable)) {}

  std::string reason;
  /// Settings that could still be read from the file (its table was fine but
  /// its index or its triggers were not); the fresh file starts with them.
  Kept kept;
};

} // namespace tav::store_detail
