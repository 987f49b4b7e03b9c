#pragma once
// Reading what is left of a damaged settings file, so the fresh file that
// replaces it starts with every setting that can still be read.

#include "platform/store.hpp"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tav::store_detail {

struct Salvaged {
  /// Every readable key once, with its newest readable value.
  std::vector<std::pair<std::string, StoredValue>> rows;
  /// How they were read: "a table scan", or with "and a page-by-page read" when the scan stopped short.
  std::string how;
};

/// The rows of the settings table in `damaged` (with the write-ahead log
/// beside it): first as SQLite's own scan of the table reads them, without
/// the key index; when that scan cannot read to the end, also every row the
/// table's leaf pages still hold. A row counts when its kind is one of the
/// store's and its value fits that kind; of two rows with one key, the newer
/// (the higher row id) wins. The damaged file is only read, never changed.
[[nodiscard]] Salvaged salvage_rows(const std::filesystem::path& damaged);

} // namespace tav::store_detail
