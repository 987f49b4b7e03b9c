// What one frame's commit costs on a real file with a full sync per commit,
// and what opening costs: the whole open, and the checks it makes alone.

#include "engine/store/sqlite_store.hpp"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Each iteration sets `range(0)` keys and then commits once, so the time reported is for a whole
// commit, while items per second counts single key writes.
void BM_StoreCommit(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "tavlomir-bench-XXXXXX").string();
  // `mkdtemp` fills in the X's inside the buffer itself, so `pattern` names the real directory
  // only after this call.
  if (::mkdtemp(pattern.data()) == nullptr) {
    state.SkipWithError("cannot create a temporary directory");
    return;
  }
  const std::filesystem::path dir(pattern);
  {
    // The inner block closes the store before the directory under it is removed; `log` is declared
    // first so that it outlives the store.
    tav::Log log;
    auto store = tav::SqliteStore::open(dir, log);
    const auto writes = static_cast<int>(state.range(0));
    std::vector<std::string> keys;
    for (int i = 0; i < writes; ++i) {
      keys.push_back("status " + std::to_string(i));
    }
    std::int32_t value = 0;
    for (auto _ : state) {
      for (const auto& key : keys) {
        // The value runs on across iterations, so no key is ever set to what it already holds:
        // with 20 keys, "status 0" gets 1, then 21, then 41.
        store->set_int(key, ++value);
      }
      store->commit();
    }
    state.SetItemsProcessed(state.iterations() * writes);
  }
  std::error_code error;
  std::filesystem::remove_all(dir, error);
}

// A level's result: its commit, then the checkpoint that moves the log into
// the file (every frame of the level played so far, `range(0)` commits of 20
// keys each, is in the log first). The commit alone is BM_StoreCommit.
void BM_StoreCheckpointAfterALevel(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "tavlomir-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    state.SkipWithError("cannot create a temporary directory");
    return;
  }
  const std::filesystem::path dir(pattern);
  {
    tav::Log log;
    auto store = tav::SqliteStore::open(dir, log);
    const auto commits = static_cast<int>(state.range(0));
    std::int32_t value = 0;
    for (auto _ : state) {
      state.PauseTiming();
      for (int i = 0; i < commits; ++i) {
        for (int key = 0; key < 20; ++key) {
          store->set_int("status " + std::to_string(key), ++value);
        }
        store->commit();
      }
      store->set_int("career_level", ++value);
      state.ResumeTiming();
      store->checkpoint();
    }
  }
  std::error_code error;
  std::filesystem::remove_all(dir, error);
}
BENCHMARK(BM_StoreCheckpointAfterALevel)->Arg(1)->Arg(100)->Iterations(20)->Unit(benchmark::kMicrosecond);

// A settings file of `keys` keys in a fresh temporary directory.
class StoreFile {
public:
  explicit StoreFile(int keys) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavlomir-bench-XXXXXX").string();
    ok_ = ::mkdtemp(pattern.data()) != nullptr;
    dir_ = pattern;
    if (!ok_) {
      return;
    }
    tav::Log log;
    auto store = tav::SqliteStore::open(dir_, log);
    for (int i = 0; i < keys; ++i) {
      store->set_string("key " + std::to_string(i), std::string(40, 'v'));
    }
  }
  // A copy would remove the same directory a second time, possibly while the other still uses it.
  StoreFile(const StoreFile&) = delete;
  StoreFile& operator=(const StoreFile&) = delete;
  ~StoreFile() {
    // The `error_code` overload keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(dir_, error);
  }
  [[nodiscard]] bool ok() const { return ok_; }
  [[nodiscard]] const std::filesystem::path& dir() const { return dir_; }

private:
  std::filesystem::path dir_;
  bool ok_ = false;
};

// Everything a start does with the file: checks, loading, the write check, and the close.
void BM_StoreOpen(benchmark::State& state) {
  const StoreFile file(static_cast<int>(state.range(0)));
  if (!file.ok()) {
    state.SkipWithError("cannot create a temporary directory");
    return;
  }
  for (auto _ : state) {
    tav::Log log;
    // The opened store is a temporary that dies at the end of this statement, which puts its close
    // inside the timing.
    benchmark::DoNotOptimize(tav::SqliteStore::open(file.dir(), log));
  }
}

// One statement of the open, alone, on a file the store wrote.
void run_sql(benchmark::State& state, const char* sql) {
  const StoreFile file(static_cast<int>(state.range(0)));
  sqlite3* db = nullptr;
  if (!file.ok() || sqlite3_open((file.dir() / "settings.db").c_str(), &db) != SQLITE_OK) {
    state.SkipWithError("cannot open the file");
    // SQLite can hand back a handle even when opening fails, so it is closed here too; closing a
    // null one does nothing.
    sqlite3_close(db);
    return;
  }
  // This setting belongs to the connection, not the file, so it has to be made on this handle
  // before the timed commits.
  sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  for (auto _ : state) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
      // The message belongs to `db`, so it is read before the close; `break` rather than `return`
      // lets that close run.
      state.SkipWithError(sqlite3_errmsg(db));
      break;
    }
  }
  sqlite3_close(db);
}

void BM_OpenIntegrityCheck(benchmark::State& state) { run_sql(state, "PRAGMA integrity_check"); }
void BM_OpenQuickCheck(benchmark::State& state) { run_sql(state, "PRAGMA quick_check"); }
void BM_OpenWriteCheck(benchmark::State& state) {
  // `ROLLBACK TO` undoes the insert and delete but keeps the savepoint, hence the `RELEASE`. The
  // rows end each iteration as they began, so every pass meets the same table.
  run_sql(state, "BEGIN IMMEDIATE; SAVEPOINT w; INSERT OR REPLACE INTO settings VALUES('w', 'int', 0); "
                 "DELETE FROM settings WHERE key = 'w'; ROLLBACK TO w; RELEASE w; PRAGMA user_version = 1; "
                 "COMMIT");
}

} // namespace

BENCHMARK(BM_StoreOpen)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenIntegrityCheck)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenQuickCheck)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenWriteCheck)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
// Here the argument is keys per commit, not keys in the file: comparing 1 with 20 separates the
// fixed cost of a commit from the cost per key.
BENCHMARK(BM_StoreCommit)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);
