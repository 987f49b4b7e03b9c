/*
 * Copies a column out of SQLite into a plain value, then turns it into the setting its kind calls
 * for, refusing a type that does not match. Only raw_column needs the statement, standing on a
 * row; decode and describe work from the copy.
 */
#include "engine/store/stored_row.hpp"

#include <cmath>
#include <limits>

namespace tav::store_detail {

RawValue raw_column(sqlite3_stmt* row, int column) {
  RawValue raw;
  raw.type = sqlite3_column_type(row, column);
  switch (raw.type) {
  case SQLITE_INTEGER:
    raw.integer = sqlite3_column_int64(row, column);
    break;
  case SQLITE_FLOAT:
    raw.real = sqlite3_column_double(row, column);
    break;
  case SQLITE_TEXT:
  case SQLITE_BLOB: {
    const void* data = raw.type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(row, column))
                                               : sqlite3_column_blob(row, column);
    // Asked for after the pointer: fetching text may convert it to UTF-8, and the size must count
    // the converted bytes.
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(row, column));
    // SQLite gives a null pointer for an empty blob; bytes then stays empty.
    if (data != nullptr) {
      raw.bytes.assign(static_cast<const char*>(data), size);
    }
    break;
  }
  default:
    break;
  }
  return raw;
}

std::optional<StoredValue> decode(ValueKind kind, const RawValue& stored) {
  switch (kind) {
  case ValueKind::integer:
    // The file holds 64-bit integers: 2147483648 is refused here, where the cast would change its
    // value.
    if (stored.type != SQLITE_INTEGER || stored.integer < std::numeric_limits<std::int32_t>::min() ||
        stored.integer > std::numeric_limits<std::int32_t>::max()) {
      return std::nullopt;
    }
    return StoredValue{static_cast<std::int32_t>(stored.integer)};
  case ValueKind::real:
    if (stored.type == SQLITE_NULL) {
      // SQLite has no NaN; the store writes one as NULL.
      return StoredValue{std::numeric_limits<float>::quiet_NaN()};
    }
    // Converting a finite double beyond the float range is undefined.
    if (stored.type != SQLITE_FLOAT ||
        (std::isfinite(stored.real) && std::fabs(stored.real) > std::numeric_limits<float>::max())) {
      return std::nullopt;
    }
    return StoredValue{static_cast<float>(stored.real)};
  case ValueKind::text:
    if (stored.type != SQLITE_TEXT) {
      return std::nullopt;
    }
    return StoredValue{stored.bytes};
  }
  return std::nullopt;
}

std::string describe(const RawValue& stored) {
  switch (stored.type) {
  case SQLITE_INTEGER:
    return "the integer " + std::to_string(stored.integer);
  case SQLITE_FLOAT:
    return "the number " + std::to_string(stored.real);
  case SQLITE_TEXT: {
    constexpr std::size_t shown = 40;
    // Text of 40 bytes is shown whole; from 41 on it is cut and ends in dots.
    return "the text \"" + stored.bytes.substr(0, shown) + (stored.bytes.size() > shown ? "...\"" : "\"");
  }
  case SQLITE_BLOB:
    return "a blob of " + std::to_string(stored.bytes.size()) + " bytes";
  default:
    return "no value";
  }
}

} // namespace tav::store_detail
