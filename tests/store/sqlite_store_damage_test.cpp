/*
 * Damages a settings file in a temporary directory, opens it through SqliteStore and checks what
 * is kept, what is moved aside and what the log says. A test usually lets one store go out of
 * scope so that its writes are on disk, changes bytes or tables behind its back, and opens the
 * directory again with a new Log. The scopes matter, because a store still open would hold the
 * directory and could still have unsaved writes. Whole-file damage must leave the old bytes under
 * a new name, while a single bad row must cost that row alone.
 */
#include "engine/store/sqlite_store.hpp"

#include "store_test_support.hpp"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <map>
#include <regex>

namespace tav {
namespace {

namespace fs = std::filesystem;
using test::RawDb;
using test::read_bytes;
using test::TempDir;
using test::write_bytes;

// Repeatable filler: byte i is (i * 131 + 7) % 251, so it begins 7, 138, 18. A test can call it
// again with the same size to compare a moved file, without keeping a copy.
std::string garbage(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<char>((i * 131 + 7) % 251);
  }
  return bytes;
}

// A settings file written by the store itself, big enough to span many pages.
void write_real_store(const fs::path& dir) {
  Log log;
  auto store = SqliteStore::open(dir, log);
  // There is no commit here: the writes are saved when store goes out of scope, before the caller
  // touches the file. The values alone take 300 * 200 = 60000 bytes.
  for (int i = 0; i < 300; ++i) {
    store->set_string("key " + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
  }
}

// True for a key and value write_real_store wrote: a damaged file may give
// back some of them, never anything else.
bool written_by_real_store(const std::string& key, const StoredValue& value) {
  // Rebuilds the pairs by the writer's formula; "key 27", for instance, must hold 200 times 'b',
  // as 27 % 26 is 1. Change both loops together.
  for (int i = 0; i < 300; ++i) {
    if (key == "key " + std::to_string(i)) {
      return value == StoredValue{std::string(200, static_cast<char>('a' + i % 26))};
    }
  }
  return false;
}

void truncate_to(const fs::path& file, std::uintmax_t size) { fs::resize_file(file, size); }

void patch_byte(const fs::path& file, std::size_t offset, char value) {
  std::string bytes = read_bytes(file);
  // at() throws if the offset is past the end, so a file shorter than expected fails the test
  // instead of growing.
  bytes.at(offset) = value;
  write_bytes(file, bytes);
}

// One way to damage a file. make gets an empty directory and must leave a settings.db in it, since
// the test reads that file before opening the store.
struct DamageCase {
  const char* name;
  std::function<void(const fs::path& dir)> make;
};

// The pattern must match the whole file name, so a pattern for the moved database does not also
// count its "-wal" or "-shm" neighbours.
std::vector<fs::path> files_matching(const fs::path& dir, const std::regex& pattern) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (std::regex_match(entry.path().filename().string(), pattern)) {
      found.push_back(entry.path());
    }
  }
  return found;
}

TEST(SqliteStoreDamage, DamagedFileIsMovedAsideUnchangedAndAFreshOneStarts) {
  const DamageCase damage_cases[] = {
      {"garbage with a side file",
       [](const fs::path& dir) {
         write_bytes(dir / "settings.db", garbage(4096));
         write_bytes(dir / "settings.db-wal", garbage(100));
       }},
      {"truncated to half",
       [](const fs::path& dir) {
         write_real_store(dir);
         truncate_to(dir / "settings.db", fs::file_size(dir / "settings.db") / 2);
       }},
      {"truncated inside the header",
       [](const fs::path& dir) {
         write_real_store(dir);
         // The SQLite header is 100 bytes long, so 60 bytes cut it short.
         truncate_to(dir / "settings.db", 60);
       }},
      {"settings table of the wrong shape",
       [](const fs::path& dir) {
         // This table is readable SQL but has no kind column, so its row cannot be taken for a
         // setting.
         RawDb raw(dir / "settings.db");
         raw.exec("CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT); INSERT INTO settings VALUES('a', "
                  "'1')");
       }},
      {"settings table that is not strict",
       [](const fs::path& dir) {
         RawDb raw(dir / "settings.db");
         raw.exec("CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value ANY)");
       }},
      // SQLite takes a file shorter than a page for an empty database.
      {"one byte", [](const fs::path& dir) { write_bytes(dir / "settings.db", "x"); }},
      {"someone else's database",
       [](const fs::path& dir) {
         RawDb raw(dir / "settings.db");
         raw.exec("CREATE TABLE recipes(name TEXT); INSERT INTO recipes VALUES('soup')");
       }},
      {"header that SQLite calls an unsupported file format",
       [](const fs::path& dir) {
         write_real_store(dir);
         patch_byte(dir / "settings.db", 47, 9); // low byte of the schema format number
       }},
      {"header of a newer reader",
       [](const fs::path& dir) {
         write_real_store(dir);
         // Byte 19 is the lowest format version a reader must know. SQLite knows 1 and 2, so 3
         // makes it refuse to read the file.
         patch_byte(dir / "settings.db", 19, 3);
       }},
      {"header that would open read-only",
       [](const fs::path& dir) {
         write_real_store(dir);
         // Byte 18 is the same number for writers. With 3 here and the reader's byte untouched,
         // SQLite would still read the file but not write it.
         patch_byte(dir / "settings.db", 18, 3);
       }},
      {"damaged inside, with garbage beside it",
       [](const fs::path& dir) {
         write_real_store(dir);
         truncate_to(dir / "settings.db", fs::file_size(dir / "settings.db") / 2);
         write_bytes(dir / "settings.db-wal", garbage(500));
         write_bytes(dir / "settings.db-shm", garbage(300));
         write_bytes(dir / "settings.db-journal", garbage(700));
       }},
  };
  const std::regex damaged_name(R"(settings\.db\.damaged-\d{8}-\d{6})");
  for (const auto& damage : damage_cases) {
    SCOPED_TRACE(damage.name);
    const TempDir dir;
    damage.make(dir.path());
    // Taken before the open, which moves the file away from this name.
    const std::string original = read_bytes(dir.path() / "settings.db");
    std::map<std::string, std::string> side_files;
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
      if (fs::exists(dir.path() / ("settings.db" + std::string(suffix)))) {
        side_files[suffix] = read_bytes(dir.path() / ("settings.db" + std::string(suffix)));
      }
    }

    Log log;
    {
      // The scope closes the store, which saves "fresh" and frees the directory for the second
      // open below.
      auto store = SqliteStore::open(dir.path(), log);
      // An empty store passes, since there may be nothing to recover. In the cases that never call
      // write_real_store, an entry of whatever kind fails here.
      for (const auto& [key, value] : store->entries()) {
        EXPECT_TRUE(written_by_real_store(key, value)) << key;
      }
      store->set_int("fresh", 1);
    }
    const auto moved = files_matching(dir.path(), damaged_name);
    ASSERT_EQ(moved.size(), 1U);
    EXPECT_EQ(read_bytes(moved[0]), original);
    // Opening a file in WAL mode makes SQLite create an empty log beside it,
    // which then moves along; only files that were there before have content to keep.
    for (const auto& [suffix, bytes] : side_files) {
      // Side files take the new name of the database plus their own suffix, which is where SQLite
      // looks for them if the moved file is opened later.
      EXPECT_TRUE(read_bytes(moved[0].string() + suffix) == bytes) << suffix << " differs";
    }
    ASSERT_EQ(log.lines().size(), 1U);
    EXPECT_NE(log.lines()[0].find(moved[0].string()), std::string::npos) << log.lines()[0];

    Log reopen_log;
    EXPECT_EQ(SqliteStore::open(dir.path(), reopen_log)->get_int("fresh"), 1);
    // A silent second open shows that the replacement is itself a sound file.
    EXPECT_TRUE(reopen_log.lines().empty());
  }
}

// Swaps bytes in place. Both strings must have the same length, or everything after them would
// shift and damage far more than one row. A failed ASSERT returns from this helper alone: the test
// is marked failed, but it runs on with the file unchanged.
void replace_once(const fs::path& file, const std::string& from, const std::string& to) {
  std::string bytes = read_bytes(file);
  const auto at = bytes.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  // A second match would leave it unclear which copy SQLite reads, so the text must occur once.
  ASSERT_EQ(bytes.find(from, at + 1), std::string::npos) << from;
  bytes.replace(at, from.size(), to);
  write_bytes(file, bytes);
}

TEST(SqliteStoreDamage, RowWithAFlippedKindIsSkippedAndEverythingElseKept) {
  const TempDir dir;
  {
    Log log;
    auto store = SqliteStore::open(dir.path(), log);
    store->set_int("laps", 12);
    // SQLite stores the columns of a row back to back, so this row's key and kind appear in the
    // file as "flippedint", the text patched below.
    store->set_int("flipped", 3);
    store->set_string("name", "Ana");
  }
  // One bit: "int" becomes "inu" in the row's kind.
  replace_once(dir.path() / "settings.db", "flippedint", "flippedinu");
  Log log;
  const auto store = SqliteStore::open(dir.path(), log);
  EXPECT_EQ(store->get_int("laps"), 12);
  EXPECT_EQ(store->get_string("name"), "Ana");
  EXPECT_FALSE(store->has("flipped"));
  ASSERT_EQ(log.lines().size(), 1U);
  EXPECT_NE(log.lines()[0].find("skipped the stored key \"flipped\""), std::string::npos) << log.lines()[0];
  // One unreadable row is no reason to set the whole file aside.
  EXPECT_TRUE(files_matching(dir.path(), std::regex(R"(settings\.db\.damaged-.*)")).empty());
}

TEST(SqliteStoreDamage, KeyIndexThatDisagreesWithItsTableIsRebuiltFromTheRows) {
  const TempDir dir;
  const fs::path file = dir.path() / "settings.db";
  {
    Log log;
    auto store = SqliteStore::open(dir.path(), log);
    store->set_int("laps", 12);
    store->set_string("name", "Ana");
  }
  {
    // Empty the key index (one page here) behind SQLite's back; a write then
    // misses the old row and adds a second one, as the game would.
    std::int64_t root = 0;
    {
      RawDb raw(file);
      root = std::stoll(raw.rows("SELECT rootpage FROM sqlite_schema WHERE type = 'index'").at(0));
    }
    std::string bytes = read_bytes(file);
    // Pages count from 1 and are 4096 bytes here, so root page 3 would start at byte 8192.
    const std::size_t page = 4096 * static_cast<std::size_t>(root - 1);
    // The length is given because the literal contains zero bytes, where a plain C string would
    // end.
    const std::string empty_leaf{"\x0a\0\0\0\0\x10\0\0", 8};
    bytes.replace(page, empty_leaf.size(), empty_leaf);
    write_bytes(file, bytes);
    // A new connection, opened after the bytes were changed, so no cached copy of the index page
    // hides the edit.
    RawDb raw(file);
    raw.exec("INSERT OR REPLACE INTO settings(key, kind, value) VALUES('laps', 'int', 13)");
    // NOT INDEXED makes SQLite scan the table itself. Through the index it would find just the new
    // row.
    ASSERT_EQ(raw.rows("SELECT count(*) FROM settings NOT INDEXED WHERE key = 'laps'"),
              std::vector<std::string>{"2"});
  }
  Log log;
  {
    auto store = SqliteStore::open(dir.path(), log);
    EXPECT_EQ(store->get_int("laps"), 13);
    EXPECT_EQ(store->get_string("name"), "Ana");
    // The table holds three rows, laps 12, name and laps 13, but two keys; of the two laps rows
    // the later one wins.
    EXPECT_EQ(store->entries().size(), 2U);
  }
  ASSERT_EQ(log.lines().size(), 1U);
  EXPECT_NE(log.lines()[0].find("missing from index"), std::string::npos) << log.lines()[0];
  EXPECT_NE(log.lines()[0].find("with the 2 settings still readable"), std::string::npos) << log.lines()[0];
  RawDb raw(file);
  // integrity_check also compares the index with the table, so "ok" means that the two agree
  // again.
  EXPECT_EQ(raw.rows("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
  EXPECT_EQ(raw.rows("SELECT key, value FROM settings ORDER BY key"),
            (std::vector<std::string>{"laps|13", "name|Ana"}));
}

// Formats local time as eight digits, a dash and six digits, 15 characters that fit easily in the
// buffer. It must give the same text as the store's own naming, or the names taken in advance
// below would not collide.
std::string stamp(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

TEST(SqliteStoreDamage, EarlierDamagedFilesAreNeverReplaced) {
  const TempDir dir;
  // Whatever second the store picks, its first choice of name is already taken.
  const std::time_t now = std::time(nullptr);
  std::vector<fs::path> earlier;
  // Covers the current second and the nine after it, so the open may be slow by that much and
  // still meet a taken name.
  for (std::time_t second = now; second < now + 10; ++second) {
    earlier.push_back(dir.path() / ("settings.db.damaged-" + stamp(second)));
    write_bytes(earlier.back(), "earlier");
  }
  write_bytes(dir.path() / "settings.db", garbage(1000));

  Log log;
  (void)SqliteStore::open(dir.path(), log);
  // The "-2" is required: it shows that the store met a taken name and chose another one.
  const auto moved = files_matching(dir.path(), std::regex(R"(settings\.db\.damaged-\d{8}-\d{6}-2)"));
  ASSERT_EQ(moved.size(), 1U);
  EXPECT_EQ(read_bytes(moved[0]), garbage(1000));
  for (const auto& path : earlier) {
    EXPECT_EQ(read_bytes(path), "earlier");
  }
}

} // namespace
} // namespace tav
