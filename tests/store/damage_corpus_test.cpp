// A corpus of damaged settings files, every kind of damage at every page, set
// against what SQLite's own scan of the table can still read from each. The
// store must carry every such row into the fresh file, and invent none.

#include "engine/store/sqlite_store.hpp"

#include "store_test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>

namespace tav {
namespace {

namespace fs = std::filesystem;
using test::read_bytes;
using test::TempDir;
using test::write_bytes;

constexpr std::size_t page_size = 4096;

using Rows = std::map<std::string, StoredValue, std::less<>>;

// What a save held, and every value each key ever had (an older value read
// from a damaged file is the player's too; a value never written is not).
struct Save {
  std::string name;
  std::string db;
  std::string wal; ///< empty when the game closed cleanly
  Rows current;
  std::map<std::string, std::vector<StoredValue>, std::less<>> history;
};

void write(Store& store, Save& save, const std::string& key, StoredValue value) {
  store.set(key, value);
  save.current.insert_or_assign(key, value);
  save.history[key].push_back(std::move(value));
}

// The settings a fresh game writes and a few levels change.
void play_a_little(Store& store, Save& save) {
  const std::pair<const char*, StoredValue> first_run[] = {
      {"player_cash", 100},   {"player_stars", 0},   {"player_license", 1}, {"player_auto", 1},
      {"status 1", "unlock"}, {"status 2", "lock"},  {"status 3", "lock"},  {"status 4", "lock"},
      {"status 5", "lock"},   {"main_mode", "free"}, {"mode", 1},           {"weather", 1},
      {"t_intensity", 0.5F},  {"sound", "on"},       {"music", "on"},       {"controls", "arrows"},
      {"career_level", 1},    {"p_lvl_ca", 1},       {"p_lvl_ch", 1},       {"onces", "false"},
      {"rating-stars", 4},
  };
  for (const auto& [key, value] : first_run) {
    write(store, save, key, value);
  }
  store.commit();
  write(store, save, "player_cash", 1340);
  write(store, save, "player_stars", 27);
  write(store, save, "career_level", 4);
  store.commit();
}

Save read_save(std::string name, const fs::path& dir, Save save) {
  save.name = std::move(name);
  save.db = read_bytes(dir / "settings.db");
  if (fs::exists(dir / "settings.db-wal")) {
    save.wal = read_bytes(dir / "settings.db-wal");
  }
  return save;
}

// A real first-run save: three pages (schema, table, key index).
Save small_save() {
  const TempDir dir;
  Save save;
  {
    Log log;
    auto store = SqliteStore::open(dir.path(), log);
    play_a_little(*store, save);
  }
  return read_save("21 keys", dir.path(), std::move(save));
}

// A long-lived save over many pages: rewritten keys, and erased ones whose
// emptied pages went to the free list.
Save big_save(bool killed) {
  const TempDir dir;
  Save save;
  Log log;
  auto store = SqliteStore::open(dir.path(), log);
  play_a_little(*store, save);
  for (int i = 0; i < 300; ++i) {
    write(*store, save, "note " + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
  }
  store->commit();
  for (int i = 0; i < 300; i += 7) {
    write(*store, save, "note " + std::to_string(i), "rewritten " + std::to_string(i));
  }
  store->commit();
  for (int i = 200; i < 300; ++i) {
    const std::string key = "note " + std::to_string(i);
    store->erase(key);
    save.current.erase(key);
  }
  store->commit();
  if (killed) {
    // As a killed game leaves it: the last frames still in the log.
    store.reset();
    store = SqliteStore::open(dir.path(), log);
    write(*store, save, "player_cash", 2000);
    write(*store, save, "note 5", "after the checkpoint");
    store->commit();
    return read_save("400 keys, killed", dir.path(), std::move(save));
  }
  store.reset();
  return read_save("400 keys", dir.path(), std::move(save));
}

// ---- damage ----

struct Damage {
  std::string kind;
  std::function<void(std::string& db)> apply;
};

std::size_t pages_of(const std::string& db) { return db.size() / page_size; }

std::string page_garbage(std::size_t seed) {
  std::string bytes(page_size, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<char>((i * 131 + seed * 17 + 7) % 251);
  }
  return bytes;
}

void put_u32(std::string& db, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) {
    db.at(at + i) = static_cast<char>((value >> (8 * (3 - i))) & 0xffU);
  }
}

std::vector<Damage> damages_of(const Save& save) {
  std::vector<Damage> damages;
  const std::size_t pages = pages_of(save.db);
  for (std::size_t page = 1; page <= pages; ++page) {
    const std::size_t at = (page - 1) * page_size;
    damages.push_back({"page zeroed", [at](std::string& db) { db.replace(at, page_size, page_size, '\0'); }});
    damages.push_back(
        {"page garbage", [at, page](std::string& db) { db.replace(at, page_size, page_garbage(page)); }});
    for (const auto& [kind, other] : {std::pair{"next page copied over", page % pages + 1},
                                      std::pair{"page 2 copied over", std::size_t{2}}}) {
      if (other != page) {
        damages.push_back({kind, [at, other](std::string& db) {
                             db.replace(at, page_size, db.substr((other - 1) * page_size, page_size));
                           }});
      }
    }
    if (page > 1) {
      damages.push_back({"truncated at a page", [at](std::string& db) { db.resize(at); }});
      damages.push_back(
          {"truncated inside a page", [at](std::string& db) { db.resize(at + page_size / 3); }});
    }
    // The page's b-tree header and first cell pointers only.
    const std::size_t header = page == 1 ? 100 : 0;
    damages.push_back({"page header garbage", [at, header](std::string& db) {
                         for (std::size_t i = 0; i < 12; ++i) {
                           db.at(at + header + i) = static_cast<char>(0xa5 ^ i);
                         }
                       }});
  }
  damages.push_back({"header: magic", [](std::string& db) { db.replace(0, 6, "SQLitf"); }});
  damages.push_back({"header: page size", [](std::string& db) { db.at(16) = 3; }});
  damages.push_back({"header: versions", [](std::string& db) {
                       db.at(18) = 9;
                       db.at(19) = 9;
                     }});
  damages.push_back({"header: zeroed", [](std::string& db) { db.replace(0, 100, 100, '\0'); }});
  damages.push_back({"freelist: trunk out of the file", [](std::string& db) { put_u32(db, 32, 99999); }});
  damages.push_back({"freelist: trunk on the table root", [](std::string& db) { put_u32(db, 32, 2); }});
  damages.push_back({"freelist: count wrong", [](std::string& db) { put_u32(db, 36, 1234); }});
  damages.push_back({"truncated in the header", [](std::string& db) { db.resize(60); }});
  return damages;
}

// ---- reading ----

// Every row SQLite's scan of the table yields with a kind and a value the
// store would take: the reference the store is held to. Read from a copy.
Rows scan_readable(const std::string& db, const std::string& wal) {
  const TempDir dir;
  write_bytes(dir.path() / "settings.db", db);
  if (!wal.empty()) {
    write_bytes(dir.path() / "settings.db-wal", wal);
  }
  Rows rows;
  sqlite3* raw = nullptr;
  if (sqlite3_open_v2((dir.path() / "settings.db").c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) ==
      SQLITE_OK) {
    sqlite3_stmt* scan = nullptr;
    if (sqlite3_prepare_v2(raw, "SELECT key, kind, value FROM settings NOT INDEXED ORDER BY rowid", -1, &scan,
                           nullptr) == SQLITE_OK) {
      while (sqlite3_step(scan) == SQLITE_ROW) {
        const auto text = [&](int column) {
          const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(scan, column));
          return bytes != nullptr
                     ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(scan, column)))
                     : std::string();
        };
        if (sqlite3_column_type(scan, 0) != SQLITE_TEXT) {
          continue;
        }
        const std::string key = text(0);
        const std::string kind = text(1);
        const int type = sqlite3_column_type(scan, 2);
        if (kind == "int" && type == SQLITE_INTEGER) {
          rows.insert_or_assign(key, StoredValue{static_cast<std::int32_t>(sqlite3_column_int64(scan, 2))});
        } else if (kind == "float" && type == SQLITE_FLOAT) {
          rows.insert_or_assign(key, StoredValue{static_cast<float>(sqlite3_column_double(scan, 2))});
        } else if (kind == "string" && type == SQLITE_TEXT) {
          rows.insert_or_assign(key, StoredValue{text(2)});
        }
      }
    }
    sqlite3_finalize(scan);
  }
  sqlite3_close(raw);
  return rows;
}

bool ever_written(const Save& save, std::string_view key, const StoredValue& value) {
  const auto history = save.history.find(key);
  return history != save.history.end() &&
         std::find(history->second.begin(), history->second.end(), value) != history->second.end();
}

struct Tally {
  int cases = 0;
  int moved_aside = 0;
  std::size_t readable = 0;         ///< rows SQLite's scan read
  std::size_t scan_invented = 0;    ///< of those, with a value nobody wrote
  std::size_t readable_written = 0; ///< the rest
  std::size_t of_readable_kept = 0; ///< of the rest, kept with their value
  std::size_t kept = 0;             ///< rows the store kept
};

TEST(SqliteStoreDamageCorpus, EveryRowTheTableScanReadsIsKeptAndNothingIsInvented) {
  const std::vector<Save> saves{small_save(), big_save(false), big_save(true)};
  std::map<std::string, Tally> by_kind;
  for (const Save& save : saves) {
    ASSERT_GE(pages_of(save.db), save.name == "21 keys" ? 3U : 20U) << save.name;
    for (const Damage& damage : damages_of(save)) {
      std::string db = save.db;
      damage.apply(db);
      const std::string where = save.name + ", " + damage.kind;
      const Rows readable = scan_readable(db, save.wal);

      const TempDir dir;
      write_bytes(dir.path() / "settings.db", db);
      if (!save.wal.empty()) {
        write_bytes(dir.path() / "settings.db-wal", save.wal);
      }
      Log log;
      Rows kept;
      {
        auto store = SqliteStore::open(dir.path(), log);
        kept = store->entries();
      }
      Tally& tally = by_kind[damage.kind];
      ++tally.cases;
      tally.moved_aside +=
          fs::directory_iterator(dir.path()) != fs::directory_iterator() &&
                  std::any_of(fs::directory_iterator(dir.path()), fs::directory_iterator(),
                              [](const fs::directory_entry& entry) {
                                return entry.path().filename().string().starts_with("settings.db.damaged-");
                              })
              ? 1
              : 0;
      tally.readable += readable.size();
      tally.kept += kept.size();
      for (const auto& [key, value] : readable) {
        if (!ever_written(save, key, value)) {
          // SQLite reads the missing end of a cut-off page as zeros; no player wrote those.
          ++tally.scan_invented;
          continue;
        }
        ++tally.readable_written;
        const auto found = kept.find(key);
        const bool same = found != kept.end() && found->second == value;
        tally.of_readable_kept += same ? 1 : 0;
        EXPECT_TRUE(same) << where << ": the readable key \"" << key << "\" was not kept with its value";
      }
      for (const auto& [key, value] : kept) {
        EXPECT_TRUE(ever_written(save, key, value))
            << where << ": kept \"" << key << "\", which was never written with that value";
      }
    }
  }
  // Readable: rows SQLite's scan reads (garbage: of those, values nobody
  // wrote); kept: readable rows the store kept; all kept: with the rows only
  // the page-by-page read found.
  const auto print = [](const std::string& kind, const Tally& tally) {
    std::printf("%-34s %6d %6d %9zu %8zu %6zu %9zu\n", kind.c_str(), tally.cases, tally.moved_aside,
                tally.readable, tally.scan_invented, tally.of_readable_kept, tally.kept);
  };
  std::printf("%-34s %6s %6s %9s %8s %6s %9s\n", "damage", "cases", "aside", "readable", "garbage", "kept",
              "all kept");
  Tally total;
  for (const auto& [kind, tally] : by_kind) {
    print(kind, tally);
    total.cases += tally.cases;
    total.moved_aside += tally.moved_aside;
    total.readable += tally.readable;
    total.scan_invented += tally.scan_invented;
    total.readable_written += tally.readable_written;
    total.of_readable_kept += tally.of_readable_kept;
    total.kept += tally.kept;
  }
  print("all", total);
  EXPECT_EQ(total.of_readable_kept, total.readable_written);
}

} // namespace
} // namespace tav
