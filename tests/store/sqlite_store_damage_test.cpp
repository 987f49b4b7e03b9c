#include "engine/store/sqlite_store.hpp"

#include "store_test_support.hpp"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <regex>

namespace tav {
namespace {

namespace fs = std::filesystem;
using test::RawDb;
using test::read_bytes;
using test::TempDir;
using test::write_bytes;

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
  for (int i = 0; i < 300; ++i) {
    store->set_string("key " + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
  }
}

void truncate_to(const fs::path& file, std::uintmax_t size) { fs::resize_file(file, size); }

struct DamageCase {
  const char* name;
  std::function<void(const fs::path& dir)> make;
};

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
         truncate_to(dir / "settings.db", 60);
       }},
      {"settings table of the wrong shape",
       [](const fs::path& dir) {
         RawDb raw(dir / "settings.db");
         raw.exec("CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT); INSERT INTO settings VALUES('a', "
                  "'1')");
       }},
      {"settings table that is not strict",
       [](const fs::path& dir) {
         RawDb raw(dir / "settings.db");
         raw.exec("CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value ANY)");
       }},
  };
  const std::regex damaged_name(R"(settings\.db\.damaged-\d{8}-\d{6})");
  for (const auto& damage : damage_cases) {
    SCOPED_TRACE(damage.name);
    const TempDir dir;
    damage.make(dir.path());
    const std::string original = read_bytes(dir.path() / "settings.db");
    const bool had_wal = fs::exists(dir.path() / "settings.db-wal");
    const std::string original_wal = had_wal ? read_bytes(dir.path() / "settings.db-wal") : "";

    Log log;
    {
      auto store = SqliteStore::open(dir.path(), log);
      EXPECT_TRUE(store->entries().empty());
      store->set_int("fresh", 1);
    }
    const auto moved = files_matching(dir.path(), damaged_name);
    ASSERT_EQ(moved.size(), 1U);
    EXPECT_EQ(read_bytes(moved[0]), original);
    // Opening a file in WAL mode makes SQLite create an empty log beside it,
    // which then moves along; only a log that was there before has content to keep.
    if (had_wal) {
      EXPECT_EQ(read_bytes(moved[0].string() + "-wal"), original_wal);
    }
    ASSERT_EQ(log.lines().size(), 1U);
    EXPECT_NE(log.lines()[0].find(moved[0].string()), std::string::npos) << log.lines()[0];

    Log reopen_log;
    EXPECT_EQ(SqliteStore::open(dir.path(), reopen_log)->get_int("fresh"), 1);
    EXPECT_TRUE(reopen_log.lines().empty());
  }
}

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
  for (std::time_t second = now; second < now + 10; ++second) {
    earlier.push_back(dir.path() / ("settings.db.damaged-" + stamp(second)));
    write_bytes(earlier.back(), "earlier");
  }
  write_bytes(dir.path() / "settings.db", garbage(1000));

  Log log;
  (void)SqliteStore::open(dir.path(), log);
  const auto moved = files_matching(dir.path(), std::regex(R"(settings\.db\.damaged-\d{8}-\d{6}-2)"));
  ASSERT_EQ(moved.size(), 1U);
  EXPECT_EQ(read_bytes(moved[0]), garbage(1000));
  for (const auto& path : earlier) {
    EXPECT_EQ(read_bytes(path), "earlier");
  }
}

} // namespace
} // namespace tav
