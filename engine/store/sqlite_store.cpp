#include "engine/store/sqlite_store.hpp"

#include "engine/store/damaged.hpp"
#include "engine/store/directory_lock.hpp"
#include "engine/store/move_aside.hpp"
#include "engine/store/salvage.hpp"
#include "engine/store/settings_file.hpp"
#include "engine/store/sqlite_handles.hpp"

#include <sqlite3.h>

#include <cmath>
#include <utility>
#include <vector>

#include <sys/statvfs.h>

namespace tav {

namespace fs = std::filesystem;

namespace {

using sqlite::bind_text;
using sqlite::check;
using sqlite::Database;
using sqlite::prepare;
using sqlite::run;
using sqlite::Statement;
using store_detail::Damaged;
using store_detail::FileClaim;
using store_detail::lock_directory;
using store_detail::move_aside;
using store_detail::open_settings_file;
using store_detail::OpenedFile;
using store_detail::prepare_directory;
using store_detail::UniqueFd;

constexpr std::string_view settings_file_name = "settings.db";

// Below this much free space a growing write-ahead log could fill the disk
// before its next automatic checkpoint (a thousand pages).
constexpr unsigned long long roomy_disk_bytes = 8ULL << 20;

bool disk_is_roomy(const fs::path& dir) {
  struct statvfs info {};
  return ::statvfs(dir.c_str(), &info) == 0 &&
         static_cast<unsigned long long>(info.f_bavail) * info.f_frsize >= roomy_disk_bytes;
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

} // namespace

// ---- the store ----

struct SqliteStore::Connection {
  UniqueFd lock; // declared first so it is released last, after the database is closed
  FileClaim claim;
  Database db;
  Statement begin;
  Statement commit;
  Statement rollback;
  Statement upsert;
  Statement remove;
};

namespace {

OpenedFile open_or_replace(const fs::path& file, Log& log, std::span<const std::string_view> known_keys,
                           std::vector<std::pair<std::string, StoredValue>>& kept, std::string& notice) {
  const store_detail::SideFiles side_files = store_detail::copy_side_files(file);
  try {
    return open_settings_file(file);
  } catch (const Damaged& damaged) {
    const fs::path moved = move_aside(file, side_files);
    store_detail::Salvaged salvaged = store_detail::salvage_rows(moved, known_keys);
    kept = std::move(salvaged.rows);
    log.warning("settings: " + file.string() + " was damaged (" + damaged.reason + "); moved it to " +
                moved.string() + " and started a fresh one" +
                (kept.empty() ? std::string()
                              : " with the " + std::to_string(kept.size()) + " settings still readable (by " +
                                    salvaged.how + ")"));
    for (const auto& note : salvaged.notes) {
      log.warning("settings: " + note);
    }
    notice = "Your saved progress was damaged: " +
             (kept.empty() ? std::string("none of it could be read") : "what could be read was kept") +
             ", and the damaged file was kept as " + moved.filename().string();
  }
  try {
    return open_settings_file(file);
  } catch (const Damaged& again) {
    throw StoreError("cannot start a fresh settings file " + file.string() + ": " + again.reason);
  }
}

} // namespace

std::unique_ptr<SqliteStore::Connection>
SqliteStore::connect(const fs::path& data_dir, Log& log, std::span<const std::string_view> known_keys,
                     store_detail::LoadedRows& rows, std::vector<std::pair<std::string, StoredValue>>& kept,
                     std::string& notice) {
  prepare_directory(data_dir);
  UniqueFd lock = lock_directory(data_dir);
  const fs::path file = data_dir / settings_file_name;
  OpenedFile opened = open_or_replace(file, log, known_keys, kept, notice);
  rows = std::move(opened.rows);

  const std::string context = "cannot prepare the settings file " + file.string();
  sqlite3* db = opened.db.get();
  return std::make_unique<Connection>(Connection{
      std::move(lock),
      std::move(opened.claim),
      std::move(opened.db),
      prepare(db, "BEGIN IMMEDIATE", context),
      prepare(db, "COMMIT", context),
      prepare(db, "ROLLBACK", context),
      // Not an UPSERT: that form opens a statement journal for every row,
      // which made a 20-key frame cost four times as much.
      prepare(db, "INSERT OR REPLACE INTO settings(key, kind, value) VALUES(?1, ?2, ?3)", context),
      prepare(db, "DELETE FROM settings WHERE key = ?1", context),
  });
}

std::unique_ptr<SqliteStore> SqliteStore::open(const fs::path& data_dir, Log& log,
                                               std::span<const std::string_view> known_keys) {
  store_detail::LoadedRows rows;
  std::vector<std::pair<std::string, StoredValue>> kept;
  std::string notice;
  auto connection = connect(data_dir, log, known_keys, rows, kept, notice);
  std::unique_ptr<SqliteStore> store(new SqliteStore(std::move(connection), data_dir, log));
  store->known_keys_.assign(known_keys.begin(), known_keys.end());
  store->set_damage_notice(std::move(notice));
  for (auto& [key, value] : rows.values) {
    store->load_entry(std::move(key), std::move(value));
  }
  for (auto& line : rows.skipped) {
    log.warning(std::move(line));
  }
  if (kept.empty()) {
    std::vector<std::string> stored;
    for (const auto& [key, value] : store->entries()) {
      stored.push_back(key);
    }
    if (auto note = store_detail::lookalike_keys(stored, known_keys)) {
      log.warning("settings: " + *note);
    }
  }
  // What could be saved from a file moved aside goes into the fresh one at once.
  for (auto& [key, value] : kept) {
    store->set(key, std::move(value));
  }
  store->commit();
  return store;
}

SqliteStore::SqliteStore(std::unique_ptr<Connection> connection, fs::path data_dir, Log& log)
    : connection_(std::move(connection)), data_dir_(std::move(data_dir)),
      file_(data_dir_ / settings_file_name), log_(log) {}

SqliteStore::~SqliteStore() {
  try {
    commit();
  } catch (const std::exception& error) {
    log_.warning(std::string("settings: the last changes were not saved: ") + error.what());
  }
}

const fs::path& SqliteStore::file() const { return file_; }

void SqliteStore::persist(const Changes& changes) {
  if (!connection_) {
    // The file went away under us. The lock is taken again first; then a
    // store found there is another copy's, saved after ours was deleted, and
    // newer than this memory: it stays, and this copy's progress goes aside.
    store_detail::LoadedRows found;
    std::vector<std::pair<std::string, StoredValue>> salvaged;
    std::string notice;
    connection_ = connect(data_dir_, log_, known_keys_, found, salvaged, notice);
    if (!notice.empty()) {
      set_damage_notice(std::move(notice));
    }
    if (!found.values.empty() || !salvaged.empty()) {
      adopt_newer(std::move(found.values), std::move(salvaged));
      return;
    }
    Changes everything;
    for (const auto& [key, value] : entries()) {
      everything.emplace(key, value);
    }
    write(everything);
    log_.warning("settings: saved everything into the new " + file_.string());
    return;
  }
  if (!connection_->claim.still_there()) {
    // Commits would go on "succeeding" into a file nobody can find again.
    connection_.reset();
    log_.warning("settings: " + file_.string() +
                 " was deleted while the game ran; a new one is made at the next save");
    throw StoreError("the settings file " + file_.string() + " was deleted while the game ran");
  }
  if (commit_failed_) {
    make_room();
  }
  try {
    write(changes);
  } catch (const StoreError&) {
    commit_failed_ = true;
    tight_on_space_ = true;
    throw;
  }
  commit_failed_ = false;
  if (tight_on_space_) {
    // A log checkpointed after every commit starts over at the next one
    // instead of growing into space the disk may not have.
    sqlite3_wal_checkpoint_v2(connection_->db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    tight_on_space_ = !disk_is_roomy(data_dir_);
  }
}

void SqliteStore::adopt_newer(std::vector<std::pair<std::string, StoredValue>> rows,
                              std::vector<std::pair<std::string, StoredValue>> salvaged) {
  const fs::path aside = store_detail::free_name_beside(file_, "replaced");
  std::string where;
  try {
    write_aside(aside);
    where = "moved this copy's progress to " + aside.string();
  } catch (const StoreError& error) {
    where = "could not keep this copy's progress (" + std::string(error.what()) + ")";
  }
  Entries newer;
  for (auto& [key, value] : rows) {
    newer.insert_or_assign(std::move(key), std::move(value));
  }
  for (auto& [key, value] : salvaged) {
    newer.insert_or_assign(std::move(key), std::move(value));
  }
  const bool save_salvaged = !salvaged.empty();
  replace_entries(std::move(newer));
  if (save_salvaged) {
    Changes everything;
    for (const auto& [key, value] : entries()) {
      everything.emplace(key, value);
    }
    write(everything);
  }
  log_.warning("settings: " + file_.string() +
               " was saved by another copy of Tavlomir after this copy's was deleted; kept that newer "
               "progress and " +
               where);
}

// This copy's whole memory, as a settings file of its own beside the one in use.
void SqliteStore::write_aside(const fs::path& aside) const {
  store_detail::OpenedFile opened = open_settings_file(aside);
  sqlite3* db = opened.db.get();
  const std::string context = "cannot write " + aside.string();
  run(db, prepare(db, "BEGIN IMMEDIATE", context).get(), context);
  const Statement insert =
      prepare(db, "INSERT OR REPLACE INTO settings(key, kind, value) VALUES(?1, ?2, ?3)", context);
  for (const auto& [key, value] : entries()) {
    bind_text(db, insert.get(), 1, key, context);
    bind_text(db, insert.get(), 2, kind_name(kind_of(value)), context);
    bind_value(db, insert.get(), 3, value, context);
    run(db, insert.get(), context);
  }
  run(db, prepare(db, "COMMIT", context).get(), context);
}

void SqliteStore::fold_log() {
  if (!connection_) {
    return;
  }
  // TRUNCATE: every frame into the file, synced, and the log cut to nothing,
  // so no stale frame is left behind it either. Only this process reads the
  // file, so nothing keeps the checkpoint from finishing; a failure (a full
  // disk) leaves the frames in the log, where SQLite still reads them.
  const int code =
      sqlite3_wal_checkpoint_v2(connection_->db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (code != SQLITE_OK) {
    throw sqlite::SqliteFailure(code, "cannot move the saved settings out of the log of " + file_.string(),
                                sqlite::describe_failure(connection_->db.get(), code));
  }
}

void SqliteStore::make_room() {
  // A failed commit leaves the log as long as it grew; only a checkpoint lets
  // the next commit reuse its space. RESTART makes the next writer start the
  // log from its beginning; TRUNCATE gives its space back to the disk.
  sqlite3* db = connection_->db.get();
  sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
  sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

void SqliteStore::write(const Changes& changes) {
  Connection& c = *connection_;
  sqlite3* db = c.db.get();
  const std::string context = "cannot save the settings to " + file_.string();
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
