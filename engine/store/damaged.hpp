#pragma once
// What the checks at open throw when the file is not a settings database we
// can use: it gets moved aside and a fresh one takes its place.

#include <string>

namespace tav::store_detail {

struct Damaged {
  std::string reason;
};

} // namespace tav::store_detail
