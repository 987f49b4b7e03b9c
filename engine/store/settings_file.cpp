#include "engine/store/settings_file.hpp"

#include "engine/store/damaged.hpp"
#include "engine/store/file_checks.hpp"
#include "engine/store/stored_row.hpp"
#include "engine/store/wal_log.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace tav::store_detail {

namespace fs = std::filesystem;

namespace {

using sqlite::check;
using sqlite::column_text;
using sqlite::Database;
using sqlite::for_each_row;
using sqlite::SqliteFailure;

constexpr std::string_view create_table_sql =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK(kind IN "
    "('int','float','string')), value ANY) STRICT";

constexpr std::string_view rows_by_key = "SELECT key, kind, value FROM settings ORDER BY key";

LoadedRows load_rows(sqlite3* db, std::string_view sql, const fs::path& file, const std::string& context) {
  LoadedRows loaded;
  for_each_row(db, sql, context, [&](sqlite3_stmt* row) {
    std::string key = column_text(row, 0);
    const std::string kind_text = column_text(row, 1);
    const auto kind = parse_kind(kind_text);
    const RawValue stored = raw_column(row, 2);
    auto value = kind ? decode(*kind, stored) : std::nullopt;
    if (value) {
      loaded.values.emplace_back(std::move(key), std::move(*value));
      return;
    }
    const std::string problem = kind ? "a " + kind_text + " cannot hold " + describe(stored)
                                     : "its kind \"" + kind_text + "\" is unknown";
    loaded.skipped.push_back("settings: skipped the stored key \"" + key + "\": " + problem +
                             "; the row is left in " + file.string() + " untouched");
  });
  return loaded;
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

enum class Finding : std::uint8_t { row, index, file };

// Which part of the file one line of integrity_check speaks of. A row that
// breaks the table's rules is the loader's to skip; an index that disagrees
// with its table can be rebuilt from the table; the rest is damage.
Finding classify(std::string_view line) {
  constexpr std::array<std::string_view, 3> row_findings{"CHECK constraint failed in settings",
                                                         "NULL value in settings.", "value in settings."};
  constexpr std::array<std::string_view, 3> index_findings{
      " missing from index ", "wrong # of entries in index ", "non-unique entry in index "};
  for (const auto finding : row_findings) {
    if (line.find(finding) != std::string_view::npos) {
      return Finding::row;
    }
  }
  for (const auto finding : index_findings) {
    if (line.find(finding) != std::string_view::npos) {
      return Finding::index;
    }
  }
  return Finding::file;
}

// integrity_check rather than quick_check: only it compares each index with
// its table, and a key index that disagrees makes reads miss and writes
// duplicate. The store is small, so the full check is cheap (see bench/).
// Throws Damaged for damage to the file; returns the first finding about an
// index, whose table can still be read.
std::string check_integrity(sqlite3* db, const std::string& context) {
  std::string file_finding;
  std::string index_finding;
  // No cap on the findings: a hundred bad rows must not hide one bad page.
  for_each_row(db, "PRAGMA integrity_check(2147483647)", context, [&](sqlite3_stmt* row) {
    const std::string line = column_text(row, 0);
    if (line == "ok") {
      return;
    }
    switch (classify(line)) {
    case Finding::row:
      break;
    case Finding::index:
      index_finding = index_finding.empty() ? line : index_finding;
      break;
    case Finding::file:
      file_finding = file_finding.empty() ? line : file_finding;
      break;
    }
  });
  if (!file_finding.empty()) {
    throw Damaged{"integrity_check: " + file_finding};
  }
  return index_finding;
}

std::int64_t page_count(sqlite3* db, const std::string& context) {
  std::int64_t pages = 0;
  for_each_row(db, "PRAGMA page_count", context,
               [&](sqlite3_stmt* row) { pages = sqlite3_column_int64(row, 0); });
  return pages;
}

void execute(sqlite3* db, std::string_view sql, const std::string& context) {
  for_each_row(db, sql, context, [](sqlite3_stmt* /*row*/) {});
}

void use_write_ahead_log(sqlite3* db, const fs::path& file, const std::string& context) {
  std::string mode;
  for_each_row(db, "PRAGMA journal_mode=WAL", context,
               [&](sqlite3_stmt* row) { mode = column_text(row, 0); });
  if (mode != "wal") {
    throw StoreError(context + ": the file system under " + file.parent_path().string() +
                     " does not support write-ahead logging");
  }
  execute(db, "PRAGMA synchronous=FULL", context);
}

// What each older format needs to become the next one, in one list by the
// format it starts from. Format 0 is a file from before the stamp: the same
// table, unstamped.
constexpr std::array<std::string_view, store_format_version> upgrades{
    "SELECT 1", // 0 -> 1: nothing to change but the stamp
};

std::int64_t stored_format(sqlite3* db, const std::string& context) {
  std::int64_t version = 0;
  for_each_row(db, "PRAGMA user_version", context,
               [&](sqlite3_stmt* row) { version = sqlite3_column_int64(row, 0); });
  return version;
}

void refuse_newer(std::int64_t version, const fs::path& file) {
  if (version > store_format_version) {
    throw StoreError(file.string() + " was written by a newer Tavlomir (its format " +
                     std::to_string(version) + ", this one reads up to " +
                     std::to_string(store_format_version) +
                     "); it is left as it is: play it with that version, or move it away to start afresh");
  }
}

// One real write, the way every frame will write: a file that opens but
// cannot take a commit (a read-only log beside it, a full disk, a trigger
// that refuses rows) is found now, not after a whole run of lost frames. The
// row goes in and out again inside a savepoint that is rolled back; what is
// committed is the file's format version, after the upgrades an older file
// needs, all in this one transaction.
void write_once(sqlite3* db, std::int64_t from_version, const std::string& context) {
  constexpr std::string_view check_steps[] = {
      "SAVEPOINT write_check",
      "INSERT OR REPLACE INTO settings(key, kind, value) VALUES('tavlomir write check', 'int', 0)",
      "DELETE FROM settings WHERE key = 'tavlomir write check'",
      "ROLLBACK TO write_check",
      "RELEASE write_check",
  };
  try {
    execute(db, "BEGIN IMMEDIATE", context);
    for (const auto step : check_steps) {
      execute(db, step, context);
    }
    for (auto version = static_cast<std::size_t>(std::max<std::int64_t>(from_version, 0));
         version < upgrades.size(); ++version) {
      execute(db, upgrades.at(version), context);
    }
    execute(db, "PRAGMA user_version = " + std::to_string(store_format_version), context);
    execute(db, "COMMIT", context);
  } catch (const SqliteFailure& failure) {
    if (sqlite3_get_autocommit(db) == 0) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    if ((failure.code() & 0xff) == SQLITE_CONSTRAINT) {
      throw Damaged{"its settings table refuses writes: " + failure.detail()};
    }
    throw;
  }
}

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

} // namespace

OpenedFile open_settings_file(const fs::path& file) {
  const std::string context = "cannot open the settings file " + file.string();
  check_file_places(file);
  FileClaim claim = FileClaim::take(file);
  check_header(claim.fd());
  refuse_newer(header_format(claim.fd()), file);
  // Before SQLite replays the log: it would drop what a damaged frame cuts
  // off without a word, and reset the index that tells how much there was.
  if (auto damage = log_damage(file)) {
    throw Damaged{std::move(*damage)};
  }
  Database db = open_database(file, context);
  // Closing would otherwise fold the log into the database file, and a file
  // found damaged must be moved aside exactly as it was.
  check(db.get(), sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), context);
  try {
    const std::string index_finding = check_integrity(db.get(), context);
    const bool has_table = check_table(db.get(), context);
    if (!has_table && page_count(db.get(), context) > 0) {
      throw Damaged{"it is an SQLite database, but holds no settings table"};
    }
    if (!index_finding.empty()) {
      // The table is still whole; the salvage reads it straight, without the index.
      throw Damaged{"integrity_check: " + index_finding};
    }
    // The log may hold a newer stamp than the file's header.
    const std::int64_t format = stored_format(db.get(), context);
    refuse_newer(format, file);
    LoadedRows rows = has_table ? load_rows(db.get(), rows_by_key, file, context) : LoadedRows{};
    // The table before the log mode: a crash in between then leaves a
    // settings file, never a database of nothing that the next start would
    // take for someone else's.
    execute(db.get(), create_table_sql, context);
    use_write_ahead_log(db.get(), file, context);
    write_once(db.get(), format, context);
    check(db.get(), sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr), context);
    return {std::move(claim), std::move(db), std::move(rows)};
  } catch (const SqliteFailure& failure) {
    if (failure.means_damage()) {
      throw Damaged{failure.detail()};
    }
    throw;
  }
}

} // namespace tav::store_detail
