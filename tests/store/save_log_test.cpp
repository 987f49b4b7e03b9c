// What the write-ahead log holds after a kill, and what becomes of it when it
// is damaged: progress up to the last checkpoint is in the file itself, damage
// to the log is noticed (SQLite alone would drop the frames without a word),
// kept aside and told, and the salvage reads the frames past the damage.

#include "engine/store/sqlite_store.hpp"
#include "engine/store/wal_log.hpp"

#include "child_process.hpp"
#include "store_test_support.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <regex>

namespace tav {
namespace {

namespace fs = std::filesystem;
using test::Child;
using test::read_bytes;
using test::report;
using test::TempDir;
using test::write_bytes;

// A career of `levels` levels in a child killed at its end: each level is a
// few commits of stars, then its result (career_level) and a checkpoint, as
// the game makes one; the last level is still being played at the kill.
void kill_in_a_career(const fs::path& dir, int levels) {
  Child child([&](int progress) {
    Log log;
    auto store = SqliteStore::open(dir, log);
    for (int level = 1; level <= levels; ++level) {
      for (int drop = 1; drop <= 5; ++drop) {
        store->set_int("player_stars", store->get_int("player_stars") + 1);
        store->set_int("drops", drop);
        store->commit();
      }
      if (level < levels) {
        store->set_int("career_level", level + 1);
        store->checkpoint();
      }
    }
    report(progress);
    ::pause();
  });
  ASSERT_EQ(child.read_reports(1), "+");
  child.kill_and_wait();
}

void flip_bit(const fs::path& file, std::size_t offset, int bit) {
  std::string bytes = read_bytes(file);
  bytes.at(offset) = static_cast<char>(bytes.at(offset) ^ (1 << bit));
  write_bytes(file, bytes);
}

std::size_t files_named(const fs::path& dir, const std::string& pattern) {
  std::size_t count = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    count += std::regex_match(entry.path().filename().string(), std::regex(pattern)) ? 1 : 0;
  }
  return count;
}

constexpr std::size_t wal_header = 32;
constexpr std::size_t frame_size = 24 + 4096;

TEST(SaveLog, AKillLeavesEveryCheckpointedLevelInTheFileItself) {
  const TempDir dir;
  kill_in_a_career(dir.path(), 3);
  const fs::path file = dir.path() / "settings.db";
  // Only the level being played is in the log: five commits, each of a table
  // page and an index page.
  EXPECT_LE(fs::file_size(fs::path(file.native() + "-wal")), wal_header + 10 * frame_size);
  const std::string log_bytes = read_bytes(fs::path(file.native() + "-wal"));
  EXPECT_EQ(store_detail::read_wal(
                std::span(reinterpret_cast<const std::uint8_t*>(log_bytes.data()), log_bytes.size()), false)
                .replayed,
            10U);
  Log log;
  const auto store = SqliteStore::open(dir.path(), log);
  EXPECT_EQ(store->get_int("player_stars"), 15);
  EXPECT_EQ(store->get_int("career_level"), 3);
  EXPECT_TRUE(log.lines().empty()) << "an undamaged log after a kill is no damage";
  EXPECT_TRUE(store->damage_notice().empty());
}

struct LogDamage {
  const char* where;
  std::size_t offset; ///< into the log
  int bit;
  int stars_at_least; ///< what the open keeps: never less than the checkpointed levels
};

TEST(SaveLog, DamageInTheLogCostsAtMostTheLevelBeingPlayedAndIsTold) {
  const LogDamage cases[] = {
      // The reproducer: a bit in the first frame's page.
      {"the first frame's page", 256, 0, 10},
      {"the log's header", 12, 3, 10},
      {"a middle frame's page", wal_header + 2 * frame_size + 24 + 100, 6, 10},
      {"a middle frame's salt", wal_header + 2 * frame_size + 9, 1, 10},
      {"the last commit frame's page", wal_header + 9 * frame_size + 24 + 3000, 2, 10},
  };
  for (const LogDamage& damage : cases) {
    SCOPED_TRACE(damage.where);
    const TempDir dir;
    kill_in_a_career(dir.path(), 3);
    const fs::path file = dir.path() / "settings.db";
    const std::string undamaged_log = read_bytes(fs::path(file.native() + "-wal"));
    flip_bit(fs::path(file.native() + "-wal"), damage.offset, damage.bit);
    std::vector<std::string> told;
    Log log;
    log.set_warning_sink([&told](std::string_view line) { told.emplace_back(line); });
    const auto store = SqliteStore::open(dir.path(), log);
    EXPECT_GE(store->get_int("player_stars"), damage.stars_at_least);
    EXPECT_LE(store->get_int("player_stars"), 15);
    EXPECT_EQ(store->get_int("career_level"), 3) << "the level results were checkpointed";
    ASSERT_FALSE(told.empty()) << "said on standard error";
    EXPECT_NE(told.front().find("write-ahead log"), std::string::npos) << told.front();
    EXPECT_NE(store->damage_notice().find("settings.db.damaged-"), std::string::npos)
        << "and on the menu: " << store->damage_notice();
    // The damaged log is kept aside, as it was.
    ASSERT_EQ(files_named(dir.path(), "settings\\.db\\.damaged-[0-9-]+-wal"), 1U);
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      if (entry.path().filename().string().ends_with("-wal") &&
          entry.path().filename().string().find("damaged") != std::string::npos) {
        std::string kept = read_bytes(entry.path());
        EXPECT_NE(kept, undamaged_log);
        EXPECT_EQ(kept.size(), undamaged_log.size());
      }
    }
  }
}

TEST(SaveLog, FramesPastADamagedOneAreSalvagedAndTheKillOfATransactionIsNoDamage) {
  {
    // Damage in an early frame: the later commits (the newest stars) are read past it.
    const TempDir dir;
    kill_in_a_career(dir.path(), 1);
    flip_bit(dir.path() / "settings.db-wal", wal_header + 24 + 200, 4);
    Log log;
    const auto store = SqliteStore::open(dir.path(), log);
    EXPECT_EQ(store->get_int("player_stars"), 5);
    EXPECT_EQ(store->get_int("drops"), 5);
  }
  {
    // A transaction cut off by the kill half-written (its frames without a
    // commit) is what SQLite rightly leaves out; nothing is said. The index
    // beside the log, which would still count the frame as committed, goes
    // as it does when the machine itself stops.
    const TempDir dir;
    kill_in_a_career(dir.path(), 2);
    const fs::path wal = dir.path() / "settings.db-wal";
    std::string bytes = read_bytes(wal);
    const std::string last = bytes.substr(bytes.size() - frame_size);
    std::string uncommitted = last;
    for (int i = 4; i < 8; ++i) {
      uncommitted[static_cast<std::size_t>(i)] = '\0'; // no commit mark
    }
    write_bytes(wal, bytes.substr(0, bytes.size() - frame_size) + uncommitted.substr(0, 24) +
                         std::string(4096, '\x5a'));
    fs::remove(dir.path() / "settings.db-shm");
    Log log;
    const auto store = SqliteStore::open(dir.path(), log);
    EXPECT_EQ(store->get_int("player_stars"), 9) << "the last commit is two frames: both go";
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
  }
}

TEST(SaveLog, ACleanExitLeavesNoLog) {
  const TempDir dir;
  {
    Log log;
    auto store = SqliteStore::open(dir.path(), log);
    store->set_int("player_stars", 4);
  }
  EXPECT_FALSE(fs::exists(dir.path() / "settings.db-wal"));
}

} // namespace
} // namespace tav
