#pragma once
// Opening the settings file and making sure it is one we can use: checked,
// loaded, and written to once, all before the game plays a frame on it.

#include "engine/store/directory_lock.hpp"
#include "engine/store/sqlite_handles.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tav::store_detail {

/// The settings file's format, stamped in its user_version. A file of a
/// newer format is refused untouched; an older one is upgraded when it opens.
inline constexpr std::int64_t store_format_version = 1;

struct LoadedRows {
  std::vector<std::pair<std::string, StoredValue>> values;
  /// One log line for each row that could not be read; those rows stay in the file.
  std::vector<std::string> skipped;
};

struct OpenedFile {
  FileClaim claim; // first, so it is released after the database is closed
  sqlite::Database db;
  LoadedRows rows;
};

/// Opens `file` (creating it if needed), checks it and loads every row.
/// Throws Damaged when the file is not a settings database we can use (its
/// write-ahead log holding committed frames SQLite would leave out among
/// them), so it can be moved aside exactly as it was, and StoreError for
/// everything that is not the file's fault (another copy owns it, it cannot
/// be written, a newer Tavlomir wrote it: that file is left untouched).
[[nodiscard]] OpenedFile open_settings_file(const std::filesystem::path& file);

} // namespace tav::store_detail
