// Durability and ownership across processes: children are killed the way a
// crash or a power cut would stop the game, and the parent reads what is left.

#include "engine/store/sqlite_store.hpp"

#include "child_process.hpp"
#include "store_test_support.hpp"

#include <gtest/gtest.h>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace tav {
namespace {

namespace fs = std::filesystem;
using test::Child;
using test::RawDb;
using test::report;
using test::store_error_of;
using test::TempDir;

// Call this before a store opens the directory again, so that it judges what the kill left and not
// what a new store repaired. quick_check gives the single row "ok" when it finds no problem.
void expect_file_is_clean(const fs::path& dir) {
  RawDb raw(dir / "settings.db");
  EXPECT_EQ(raw.rows("PRAGMA quick_check"), std::vector<std::string>{"ok"});
  for (const auto& entry : fs::directory_iterator(dir)) {
    EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
  }
}

TEST(SqliteStoreProcess, KilledMidFrameKeepsExactlyTheCommittedFrames) {
  const TempDir dir;
  {
    Child child([&](int progress) {
      Log log;
      auto store = SqliteStore::open(dir.path(), log);
      store->set_int("lap", 1);
      store->set_string("name", "Ana");
      store->set_float("best", 61.5F);
      store->set_int("old", 4);
      store->commit();
      store->set_int("lap", 2);
      store->erase("old");
      store->commit();
      // Sent after the second commit, so a parent that has read it knows that lap 2 is saved.
      report(progress);
      // Mid-frame: none of this may reach the file.
      store->set_int("lap", 3);
      store->set_string("name", "Bea");
      store->erase("best");
      store->set_int("new", 5);
      // The second report tells the parent that the uncommitted writes have been made. Killing the
      // child earlier could pass without testing them.
      report(progress);
      ::sleep(60);
    });
    ASSERT_EQ(child.read_reports(2), "++");
    const int status = child.kill_and_wait();
    // SIGKILL runs no destructors. A normal exit from the scope would save the pending writes and
    // spoil the test.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  }
  expect_file_is_clean(dir.path());

  Log log;
  auto store = SqliteStore::open(dir.path(), log);
  EXPECT_EQ(store->get_int("lap"), 2);
  EXPECT_EQ(store->get_string("name"), "Ana");
  EXPECT_EQ(store->get_float("best"), 61.5F);
  EXPECT_FALSE(store->has("old"));
  EXPECT_FALSE(store->has("new"));
  // The three are lap, name and best; "old" was erased by a committed frame, and "new" was never
  // committed.
  EXPECT_EQ(store->entries().size(), 3U);
  EXPECT_TRUE(log.lines().empty());
}

TEST(SqliteStoreProcess, KilledRightAfterCommitLosesNothing) {
  const TempDir dir;
  constexpr int frames = 5;
  constexpr int writes_per_frame = 4;
  {
    Child child([&](int /*progress*/) {
      Log log;
      auto store = SqliteStore::open(dir.path(), log);
      // The child kills itself straight after the last commit, so the store never gets to close
      // and each commit must be lasting on its own.
      for (int frame = 0; frame < frames; ++frame) {
        for (int i = 0; i < writes_per_frame; ++i) {
          store->set_int("frame " + std::to_string(frame) + " write " + std::to_string(i), frame * 10 + i);
        }
        store->commit();
      }
      ::raise(SIGKILL);
    });
    const std::string reports = child.read_all();
    ASSERT_EQ(reports, "");
    const int status = child.wait();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  }
  expect_file_is_clean(dir.path());

  Log log;
  auto store = SqliteStore::open(dir.path(), log);
  ASSERT_EQ(store->entries().size(), static_cast<std::size_t>(frames) * writes_per_frame);
  for (int frame = 0; frame < frames; ++frame) {
    for (int i = 0; i < writes_per_frame; ++i) {
      // The default -1 is outside the written values, 0 to 43, so a missing key cannot pass for
      // the 0 of frame 0, write 0.
      EXPECT_EQ(store->get_int("frame " + std::to_string(frame) + " write " + std::to_string(i), -1),
                frame * 10 + i);
    }
  }
}

TEST(SqliteStoreProcess, SecondProcessIsRefusedUntilTheFirstIsGone) {
  const TempDir dir;
  Log log;
  {
    Child owner([&](int progress) {
      Log child_log;
      auto store = SqliteStore::open(dir.path(), child_log);
      store->set_int("owner", 1);
      store->commit();
      report(progress);
      ::sleep(60);
    });
    // Waits until the child has opened the store; otherwise the parent might take the directory
    // first.
    ASSERT_EQ(owner.read_reports(1), "+");
    const auto error = store_error_of([&] { (void)SqliteStore::open(dir.path(), log); });
    ASSERT_TRUE(error.has_value());
    // The message names the directory, not the settings file, so it is the directory lock that
    // refuses here.
    EXPECT_EQ(*error, "another copy of Tavlomir is already using " + dir.path().string());
    // Also waits for the child to end, so its lock is gone before the next open.
    owner.kill_and_wait();
  }
  // The kernel drops the lock of a process that dies, however it dies.
  EXPECT_EQ(SqliteStore::open(dir.path(), log)->get_int("owner"), 1);
}

} // namespace
} // namespace tav
