#pragma once
// Reading what is left of a damaged settings file, so the fresh file that
// replaces it starts with every setting that can still be read.

#include "platform/store.hpp"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tav::store_detail {

struct Salvaged {
  /// Every readable key once, with its newest readable value.
  std::vector<std::pair<std::string, StoredValue>> rows;
  /// How they were read: "a table scan", or with "and a page-by-page read" when the scan stopped short.
  std::string how;
  /// What the player should know of the keys: a name the key index put
  /// right, keys the game does not have where keys it has are missing.
  std::vector<std::string> notes;
};

/// The rows of the settings table in `damaged` (with the write-ahead log
/// beside it): first as SQLite's own scan of the table reads them, without
/// the key index; when that scan cannot read to the end, also every row the
/// table's leaf pages still hold. A row counts when its kind is one of the
/// store's and its value fits that kind; of two rows with one key, the newer
/// (the higher row id) wins. When the write-ahead log holds committed frames
/// past a damaged one, their pages are read too. The key index is read as
/// well: where it names a row by one of `known_keys` and the table by a key
/// not among them, the index is right. The damaged file is only read, never changed.
[[nodiscard]] Salvaged salvage_rows(const std::filesystem::path& damaged,
                                    std::span<const std::string_view> known_keys = {});

/// A line naming each stored key that is not among `known_keys` but a bit
/// or two from one that is missing, or nothing when there is none.
[[nodiscard]] std::optional<std::string> lookalike_keys(const std::vector<std::string>& stored,
                                                        std::span<const std::string_view> known_keys);

} // namespace tav::store_detail
