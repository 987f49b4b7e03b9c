#include "engine/store/sqlite_store.hpp"

#include <sqlite3.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tav {

namespace fs = std::filesystem;
using Changes = std::map<std::string, std::optional<StoredValue>, std::less<>>;

namespace {

constexpr std::string_view settings_file_name = "settings.db";
constexpr std::string_view lock_file_name = "tavlomir.lock";
// Files SQLite keeps beside a database; they belong to it and travel with it.
constexpr std::array<std::string_view, 3> side_file_suffixes{"-wal", "-shm", "-journal"};

constexpr std::string_view create_table_sql =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK(kind IN "
    "('int','float','string')), value ANY) STRICT";

class UniqueFd {
public:
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  UniqueFd& operator=(UniqueFd&&) = delete;
  ~UniqueFd() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  [[nodiscard]] int get() const { return fd_; }

private:
  int fd_;
};

struct DatabaseCloser {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Call right after the failing call, before anything else can touch errno.
std::string errno_text(int code = errno) { return std::system_category().message(code); }

// An error reported by SQLite. Opening needs the code to tell a damaged file
// from trouble that says nothing about the file (a full disk, no permission).
class SqliteFailure : public StoreError {
public:
  SqliteFailure(int code, const std::string& context, std::string detail)
      : StoreError(context + ": " + detail), code_(code), detail_(std::move(detail)) {}
  [[nodiscard]] bool means_damage() const {
    const int primary = code_ & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
  }
  [[nodiscard]] const std::string& detail() const { return detail_; }

private:
  int code_;
  std::string detail_;
};

// The file is not a settings database we can use; it gets moved aside.
struct Damaged {
  std::string reason;
};

[[noreturn]] void fail(sqlite3* db, int code, const std::string& context) {
  throw SqliteFailure(code, context, sqlite3_errmsg(db));
}

void check(sqlite3* db, int code, const std::string& context) {
  if (code != SQLITE_OK) {
    fail(db, code, context);
  }
}

Statement prepare(sqlite3* db, std::string_view sql, const std::string& context) {
  sqlite3_stmt* raw = nullptr;
  const int code = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                      &raw, nullptr);
  Statement statement(raw);
  check(db, code, context);
  return statement;
}

// Runs a prepared statement to its end and leaves it ready for the next use.
void run(sqlite3* db, sqlite3_stmt* statement, const std::string& context) {
  int code = sqlite3_step(statement);
  while (code == SQLITE_ROW) {
    code = sqlite3_step(statement);
  }
  if (code != SQLITE_DONE) {
    // Read the message before reset, which may replace it.
    const SqliteFailure failure(code, context, sqlite3_errmsg(db));
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    throw failure;
  }
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
}

template <typename OnRow>
void for_each_row(sqlite3* db, std::string_view sql, const std::string& context, OnRow on_row) {
  const Statement statement = prepare(db, sql, context);
  int code = sqlite3_step(statement.get());
  for (; code == SQLITE_ROW; code = sqlite3_step(statement.get())) {
    on_row(statement.get());
  }
  if (code != SQLITE_DONE) {
    fail(db, code, context);
  }
}

std::string column_text(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
  return text != nullptr ? std::string(text, size) : std::string{};
}

void bind_text(sqlite3* db, sqlite3_stmt* statement, int index, std::string_view text,
               const std::string& context) {
  check(db, sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8),
        context);
}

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

// ---- the directory ----

void prepare_directory(const fs::path& dir) {
  std::error_code error;
  fs::create_directories(dir, error);
  if (error) {
    throw StoreError("cannot create the data directory " + dir.string() + ": " + error.message());
  }
  if (!fs::is_directory(dir, error)) {
    throw StoreError("the data directory " + dir.string() + " is not a directory");
  }
  if (::access(dir.c_str(), W_OK | X_OK) != 0) {
    const std::string reason = errno_text();
    throw StoreError("cannot write to the data directory " + dir.string() + ": " + reason);
  }
}

// Two processes writing one settings file would each overwrite the other's
// frames, so the first one to start owns the directory until it exits. The
// kernel drops the lock when the process dies, however it dies.
UniqueFd lock_directory(const fs::path& dir) {
  const fs::path path = dir / lock_file_name;
  UniqueFd lock(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
  if (lock.get() < 0) {
    const std::string reason = errno_text();
    throw StoreError("cannot write to the data directory " + dir.string() + ": " + reason);
  }
  if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
    const int code = errno;
    if (code == EWOULDBLOCK) {
      throw StoreError("another copy of Tavlomir is already using " + dir.string());
    }
    throw StoreError("cannot lock " + path.string() + ": " + errno_text(code));
  }
  return lock;
}

// ---- moving a damaged file aside ----

fs::path with_suffix(const fs::path& path, std::string_view suffix) {
  return fs::path(path.native() + std::string(suffix));
}

// Anything at the path, even a dangling link or something we may not look at,
// counts as taken: a rename must never replace a file.
bool taken(const fs::path& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

std::string timestamp_now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
  return text.data();
}

fs::path free_damaged_name(const fs::path& file) {
  const std::string base = file.native() + ".damaged-" + timestamp_now();
  for (int attempt = 1;; ++attempt) {
    fs::path candidate = attempt == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(attempt));
    bool free = !taken(candidate);
    for (const auto suffix : side_file_suffixes) {
      free = free && !taken(with_suffix(candidate, suffix));
    }
    if (free) {
      return candidate;
    }
  }
}

void move_file(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::rename(from, to, error);
  if (error) {
    throw StoreError("cannot move the damaged settings file " + from.string() + " to " + to.string() + ": " +
                     error.message());
  }
}

fs::path move_aside(const fs::path& file) {
  fs::path target = free_damaged_name(file);
  // Side files first: a fresh database must never find an old log beside it.
  for (const auto suffix : side_file_suffixes) {
    if (taken(with_suffix(file, suffix))) {
      move_file(with_suffix(file, suffix), with_suffix(target, suffix));
    }
  }
  move_file(file, target);
  return target;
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
