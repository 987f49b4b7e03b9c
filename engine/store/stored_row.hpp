#pragma once
// One row of the settings table as the file holds it, and the value it gives
// when its kind and its stored value agree. Both the loader (through SQLite)
// and the salvage of a damaged file (from raw pages) read rows this way, so a
// row counts as readable by the same rule in either.

#include "platform/store.hpp"

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>

namespace tav::store_detail {

/// A column value as SQLite stores it: its type (SQLITE_INTEGER, SQLITE_FLOAT,
/// SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL) and its content.
struct RawValue {
  int type = 0;
  std::int64_t integer = 0;
  double real = 0.0;
  std::string bytes; ///< the text or the blob
};

/// Column `column` of the row `row` is at.
[[nodiscard]] RawValue raw_column(sqlite3_stmt* row, int column);

/// The value of a row of `kind`, or nothing when the stored value does not fit the kind.
[[nodiscard]] std::optional<StoredValue> decode(ValueKind kind, const RawValue& stored);

/// What a stored value is, for the line that says why a row was skipped.
[[nodiscard]] std::string describe(const RawValue& stored);

} // namespace tav::store_detail
