#include "engine/store/sqlite_store.hpp"

#include "engine/store/directory_lock.hpp"
#include "engine/store/move_aside.hpp"
#include "engine/store/sqlite_handles.hpp"

#include <sqlite3.h>

#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace tav {

namespace fs = std::filesystem;
using Changes = std::map<std::string, std::optional<StoredValue>, std::less<>>;

namespace {

using sqlite::bind_text;
using sqlite::check;
using sqlite::column_text;
using sqlite::Database;
using sqlite::for_each_row;
using sqlite::prepare;
using sqlite::run;
using sqlite::SqliteFailure;
using sqlite::Statement;
using store_detail::lock_directory;
using store_detail::move_aside;
using store_detail::prepare_directory;
using store_detail::UniqueFd;

constexpr std::string_view settings_file_name = "settings.db";

constexpr std::string_view create_table_sql =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK(kind IN "
    "('int','float','string')), value ANY) STRICT";

// The file is not a settings database we can use; it gets moved aside.
struct Damaged {
  std::string reason;
};

void bind_value(sqlite3* db, sqlite3_stmt* statement, int index, const StoredValue& value,
                const std::string& context) {
  if (const auto* number = std::get_if<std::int32_t>(&value)) {
    check(db, sqlite3_bind_int(statement, index, *number), context);
  } else if (const auto* real = std::get_if<float>(&value)) {
    // SQLite has no NaN and would store NULL anyway; the loader reads it back as NaN.
    check(db,
          std::isnan(*real) ? sqlite3_bind_null(statement, index)
                            : sqlite3_bind_double(statement, index, static_cast<double>(*real)),
          context);
  } else {
    bind_text(db, statement, index, std::get<std::string>(value), context);
  }
}

// ---- opening and checking the file ----

struct LoadedRows {
  std::vector<std::pair<std::string, StoredValue>> values;
  std::vector<std::string> skipped;
};

std::string describe_stored(sqlite3_stmt* row, int column) {
  switch (sqlite3_column_type(row, column)) {
  case SQLITE_INTEGER:
    return "the integer " + std::to_string(sqlite3_column_int64(row, column));
  case SQLITE_FLOAT:
    return "the number " + std::to_string(sqlite3_column_double(row, column));
  case SQLITE_TEXT: {
    constexpr std::size_t shown = 40;
    const std::string text = column_text(row, column);
    return "the text \"" + text.substr(0, shown) + (text.size() > shown ? "...\"" : "\"");
  }
  case SQLITE_BLOB:
    return "a blob of " + std::to_string(sqlite3_column_bytes(row, column)) + " bytes";
  default:
    return "no value";
  }
}

// The value of one row as its kind, or nothing when it does not fit the kind.
std::optional<StoredValue> decode(ValueKind kind, sqlite3_stmt* row, int column) {
  const int type = sqlite3_column_type(row, column);
  switch (kind) {
  case ValueKind::integer: {
    const sqlite3_int64 number = sqlite3_column_int64(row, column);
    if (type != SQLITE_INTEGER || number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max()) {
      return std::nullopt;
    }
    return StoredValue{static_cast<std::int32_t>(number)};
  }
  case ValueKind::real: {
    if (type == SQLITE_NULL) {
      return StoredValue{std::numeric_limits<float>::quiet_NaN()};
    }
    const double number = sqlite3_column_double(row, column);
    // Converting a finite double beyond the float range is undefined.
    if (type != SQLITE_FLOAT ||
        (std::isfinite(number) && std::fabs(number) > std::numeric_limits<float>::max())) {
      return std::nullopt;
    }
    return StoredValue{static_cast<float>(number)};
  }
  case ValueKind::text:
    if (type != SQLITE_TEXT) {
      return std::nullopt;
    }
    return StoredValue{column_text(row, column)};
  }
  return std::nullopt;
}

LoadedRows load_rows(sqlite3* db, const fs::path& file, const std::string& context) {
  LoadedRows loaded;
  for_each_row(db, "SELECT key, kind, value FROM settings ORDER BY key", context, [&](sqlite3_stmt* row) {
    std::string key = column_text(row, 0);
    const std::string kind_text = column_text(row, 1);
    const auto kind = parse_kind(kind_text);
    auto value = kind ? decode(*kind, row, 2) : std::nullopt;
    if (value) {
      loaded.values.emplace_back(std::move(key), std::move(*value));
      return;
    }
    const std::string problem = kind ? "a " + kind_text + " cannot hold " + describe_stored(row, 2)
                                     : "its kind \"" + kind_text + "\" is unknown";
    loaded.skipped.push_back("settings: skipped the stored key \"" + key + "\": " + problem +
                             "; the row is left in " + file.string() + " untouched");
  });
  return loaded;
}

void check_integrity(sqlite3* db, const std::string& context) {
  std::vector<std::string> report;
  for_each_row(db, "PRAGMA quick_check", context,
               [&](sqlite3_stmt* row) { report.push_back(column_text(row, 0)); });
  if (report.size() != 1 || report.front() != "ok") {
    throw Damaged{"quick_check: " + (report.empty() ? std::string("no answer") : report.front())};
  }
}

// True when the settings table is there with the columns this game writes,
// false when there is none yet.
bool check_table(sqlite3* db, const std::string& context) {
  bool present = false;
  bool good = true;
  for_each_row(db,
               "SELECT type, ncol, strict FROM pragma_table_list WHERE schema = 'main' AND name = 'settings' "
               "COLLATE NOCASE",
               context, [&](sqlite3_stmt* row) {
                 present = true;
                 good = good && column_text(row, 0) == "table" && sqlite3_column_int(row, 1) == 3 &&
                        sqlite3_column_int(row, 2) == 1;
               });
  if (!present) {
    return false;
  }
  struct Column {
    std::string_view name;
    std::string_view type;
    int not_null;
    int primary_key;
  };
  constexpr std::array<Column, 3> expected{
      {{"key", "TEXT", 1, 1}, {"kind", "TEXT", 1, 0}, {"value", "ANY", 0, 0}}};
  std::size_t index = 0;
  for_each_row(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('settings') ORDER BY cid",
               context, [&](sqlite3_stmt* row) {
                 const Column* want = index < expected.size() ? &expected.at(index) : nullptr;
                 ++index;
                 good = good && want != nullptr &&
                        sqlite3_stricmp(column_text(row, 0).c_str(), std::string(want->name).c_str()) == 0 &&
                        sqlite3_stricmp(column_text(row, 1).c_str(), std::string(want->type).c_str()) == 0 &&
                        sqlite3_column_int(row, 2) == want->not_null &&
                        sqlite3_column_int(row, 3) == want->primary_key;
               });
  if (!good || index != expected.size()) {
    throw Damaged{"its settings table has the wrong shape"};
  }
  return true;
}

void configure(sqlite3* db, const fs::path& file, const std::string& context) {
  std::string mode;
  for_each_row(db, "PRAGMA journal_mode=WAL", context,
               [&](sqlite3_stmt* row) { mode = column_text(row, 0); });
  if (mode != "wal") {
    throw StoreError(context + ": the file system under " + file.parent_path().string() +
                     " does not support write-ahead logging");
  }
  for_each_row(db, "PRAGMA synchronous=FULL", context, [](sqlite3_stmt*) {});
  for_each_row(db, create_table_sql, context, [](sqlite3_stmt*) {});
}

struct Opened {
  Database db;
  LoadedRows rows;
};

Database open_database(const fs::path& file, const std::string& context) {
  sqlite3* raw = nullptr;
  const int code = sqlite3_open_v2(
      file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE, nullptr);
  Database db(raw);
  if (!db) {
    throw StoreError(context + ": out of memory");
  }
  check(db.get(), code, context);
  if (sqlite3_db_readonly(db.get(), "main") == 1) {
    throw StoreError(context + ": the file is read-only");
  }
  return db;
}

// Opens the file and makes sure it is a settings database before anything is
// written to it, so a file that turns out damaged is moved aside exactly as it was.
Opened open_checked(const fs::path& file) {
  const std::string context = "cannot open the settings file " + file.string();
  Database db = open_database(file, context);
  // Closing would otherwise fold the log into the database file.
  check(db.get(), sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), context);
  try {
    check_integrity(db.get(), context);
    LoadedRows rows = check_table(db.get(), context) ? load_rows(db.get(), file, context) : LoadedRows{};
    configure(db.get(), file, context);
    check(db.get(), sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr), context);
    return {std::move(db), std::move(rows)};
  } catch (const SqliteFailure& failure) {
    if (failure.means_damage()) {
      throw Damaged{failure.detail()};
    }
    throw;
  }
}

} // namespace

// ---- the store ----

struct SqliteStore::Connection {
  UniqueFd lock; // declared first so it is released last, after the database is closed
  fs::path file;
  Database db;
  Statement begin;
  Statement commit;
  Statement rollback;
  Statement upsert;
  Statement remove;
};

std::unique_ptr<SqliteStore> SqliteStore::open(const fs::path& data_dir, Log& log) {
  prepare_directory(data_dir);
  UniqueFd lock = lock_directory(data_dir);
  const fs::path file = data_dir / settings_file_name;

  std::optional<Opened> opened;
  try {
    opened = open_checked(file);
  } catch (const Damaged& damaged) {
    const fs::path moved = move_aside(file);
    log.line("settings: " + file.string() + " was damaged (" + damaged.reason + "); moved it to " +
             moved.string() + " and started a fresh one");
    try {
      opened = open_checked(file);
    } catch (const Damaged& again) {
      throw StoreError("cannot start a fresh settings file " + file.string() + ": " + again.reason);
    }
  }

  const std::string context = "cannot prepare the settings file " + file.string();
  sqlite3* db = opened->db.get();
  auto connection = std::make_unique<Connection>(Connection{
      std::move(lock),
      file,
      std::move(opened->db),
      prepare(db, "BEGIN IMMEDIATE", context),
      prepare(db, "COMMIT", context),
      prepare(db, "ROLLBACK", context),
      // Not an UPSERT: that form opens a statement journal for every row,
      // which made a 20-key frame cost four times as much.
      prepare(db, "INSERT OR REPLACE INTO settings(key, kind, value) VALUES(?1, ?2, ?3)", context),
      prepare(db, "DELETE FROM settings WHERE key = ?1", context),
  });

  std::unique_ptr<SqliteStore> store(new SqliteStore(std::move(connection), log));
  for (auto& [key, value] : opened->rows.values) {
    store->load_entry(std::move(key), std::move(value));
  }
  for (auto& line : opened->rows.skipped) {
    log.line(std::move(line));
  }
  return store;
}

SqliteStore::SqliteStore(std::unique_ptr<Connection> connection, Log& log)
    : connection_(std::move(connection)), log_(log) {}

SqliteStore::~SqliteStore() {
  try {
    commit();
  } catch (const std::exception& error) {
    log_.line(std::string("settings: the last changes were not saved: ") + error.what());
  }
}

const fs::path& SqliteStore::file() const { return connection_->file; }

void SqliteStore::persist(const Changes& changes) {
  Connection& c = *connection_;
  sqlite3* db = c.db.get();
  const std::string context = "cannot save the settings to " + c.file.string();
  try {
    run(db, c.begin.get(), context);
    for (const auto& [key, value] : changes) {
      sqlite3_stmt* statement = value ? c.upsert.get() : c.remove.get();
      bind_text(db, statement, 1, key, context);
      if (value) {
        bind_text(db, statement, 2, kind_name(kind_of(*value)), context);
        bind_value(db, statement, 3, *value, context);
      }
      run(db, statement, context);
    }
    run(db, c.commit.get(), context);
  } catch (const StoreError&) {
    // A failed COMMIT may already have ended the transaction itself.
    if (sqlite3_get_autocommit(db) == 0) {
      sqlite3_step(c.rollback.get());
      sqlite3_reset(c.rollback.get());
    }
    throw;
  }
}

} // namespace tav
