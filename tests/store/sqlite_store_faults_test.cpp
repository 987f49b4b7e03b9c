// The ways a player could lose progress without being told: a file that opens
// but cannot be written, things that are no settings file where one goes, a
// second copy reaching the file by another path, the file deleted during play.

#include "engine/store/sqlite_store.hpp"

#include "store_test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <regex>
#include <tuple>

#include <sys/stat.h>
#include <unistd.h>

namespace tav {
namespace {

namespace fs = std::filesystem;
using test::RawDb;
using test::read_bytes;
using test::store_error_of;
using test::TempDir;
using test::write_bytes;

// The effective user id is the one that decides whether file modes apply.
bool running_as_root() { return ::geteuid() == 0; }

// After "damaged-" the pattern takes digits and dashes alone, so a numbered name ending in "-2"
// counts but a "-wal" file moved along with the database does not.
std::vector<fs::path> moved_aside(const fs::path& dir) {
  std::vector<fs::path> found;
  const std::regex damaged(R"(settings\.db\.damaged-[0-9-]+)");
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (std::regex_match(entry.path().filename().string(), damaged)) {
      found.push_back(entry.path());
    }
  }
  return found;
}

TEST(SqliteStoreFaults, WhatIsWrongWithTheFileIsSaidInWords) {
  struct Case {
    const char* name;
    // Runs in an empty directory and puts one obstacle there; an ASSERT inside it returns from the
    // lambda, not from the test.
    std::function<void(const fs::path& dir)> make;
    const char* names; ///< the file the message must name, in the directory
    const char* says;
  };
  const Case cases[] = {
      {"directory at the file", [](const fs::path& d) { fs::create_directory(d / "settings.db"); },
       "settings.db", "is a directory"},
      {"dangling symbolic link",
       [](const fs::path& d) { fs::create_symlink(d / "gone.db", d / "settings.db"); }, "settings.db",
       "which does not exist"},
      {"symbolic link to a directory",
       [](const fs::path& d) {
         fs::create_directory(d / "elsewhere");
         fs::create_symlink(d / "elsewhere", d / "settings.db");
       },
       "settings.db", "which is a directory"},
      {"FIFO at the file",
       [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "settings.db").c_str(), 0644), 0); }, "settings.db",
       "FIFO"},
      {"directory where the log goes", [](const fs::path& d) { fs::create_directory(d / "settings.db-wal"); },
       "settings.db-wal", "is a directory"},
      {"directory where the index goes",
       [](const fs::path& d) { fs::create_directory(d / "settings.db-shm"); }, "settings.db-shm",
       "is a directory"},
      {"directory at the lock file", [](const fs::path& d) { fs::create_directory(d / "tavlomir.lock"); },
       "tavlomir.lock", "is a directory"},
      // SQLite never follows a link at a side file; the message must name that file, not settings.db.
      {"symbolic link where the index goes",
       [](const fs::path& d) {
         // The target exists and is a plain file, so what must be refused is the link itself, not
         // a missing target.
         write_bytes(d / "elsewhere", "");
         fs::create_symlink(d / "elsewhere", d / "settings.db-shm");
       },
       "settings.db-shm", "is a symbolic link"},
      {"symbolic link where the log goes",
       [](const fs::path& d) {
         write_bytes(d / "elsewhere", "");
         fs::create_symlink(d / "elsewhere", d / "settings.db-wal");
       },
       "settings.db-wal", "is a symbolic link"},
      {"symbolic link where the journal goes",
       [](const fs::path& d) { fs::create_symlink(d / "gone", d / "settings.db-journal"); },
       "settings.db-journal", "is a symbolic link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir dir;
    c.make(dir.path());
    Log log;
    const auto error = store_error_of([&] { (void)SqliteStore::open(dir.path(), log); });
    ASSERT_TRUE(error.has_value());
    // The full path is looked for, so a message that blames a different file of the store fails.
    EXPECT_NE(error->find((dir.path() / c.names).string()), std::string::npos) << *error;
    EXPECT_NE(error->find(c.says), std::string::npos) << *error;
    // These obstacles are not damaged settings, so the store must report them and leave them where
    // they are.
    EXPECT_TRUE(moved_aside(dir.path()).empty());
  }
}

TEST(SqliteStoreFaults, FileWeMayNotWriteIsNamed) {
  if (running_as_root()) {
    GTEST_SKIP() << "file modes do not stop root";
  }
  // Each mode withholds writing from the owner. The expected text is its octal form: owner_read
  // 0400 plus group_read 0040 gives 0440.
  const std::tuple<const char*, fs::perms, const char*> cases[] = {
      {"settings.db", fs::perms::none, "mode 0000"},
      {"settings.db-shm", fs::perms::owner_read | fs::perms::group_read, "mode 0440"},
      {"settings.db-wal", fs::perms::owner_read, "mode 0400"},
  };
  for (const auto& [name, mode, says] : cases) {
    SCOPED_TRACE(name);
    const TempDir dir;
    // The file has to be written before its mode is changed, as the new mode would forbid it.
    write_bytes(dir.path() / name, "");
    fs::permissions(dir.path() / name, mode);
    Log log;
    const auto error = store_error_of([&] { (void)SqliteStore::open(dir.path(), log); });
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find((dir.path() / name).string() + " cannot be read and written (" + says + ")"),
              std::string::npos)
        << *error;
  }
}

TEST(SqliteStoreFaults, TriggerThatRefusesWritesIsFoundAtOpenAndTheSettingsAreKept) {
  const TempDir dir;
  {
    Log log;
    auto store = SqliteStore::open(dir.path(), log);
    store->set_int("laps", 12);
    store->set_string("name", "Ana");
  }
  {
    RawDb raw(dir.path() / "settings.db");
    // The trigger aborts each INSERT but leaves reading alone, so the rows look healthy until a
    // write is tried.
    raw.exec("CREATE TRIGGER refuse BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'no'); END");
  }
  Log log;
  {
    auto store = SqliteStore::open(dir.path(), log);
    EXPECT_EQ(store->get_int("laps"), 12);
    EXPECT_EQ(store->get_string("name"), "Ana");
    // This write can succeed only if the trigger was not carried over to the new file; the open at
    // the end checks that 13 reached the disk.
    store->set_int("laps", 13);
  }
  // The file is set aside even though both of its settings could be read and carried over.
  ASSERT_EQ(moved_aside(dir.path()).size(), 1U);
  ASSERT_EQ(log.lines().size(), 1U);
  EXPECT_NE(log.lines()[0].find("refuses writes"), std::string::npos) << log.lines()[0];
  EXPECT_NE(log.lines()[0].find("with the 2 settings still readable"), std::string::npos) << log.lines()[0];
  Log again;
  EXPECT_EQ(SqliteStore::open(dir.path(), again)->get_int("laps"), 13);
  EXPECT_TRUE(again.lines().empty());
}

TEST(SqliteStoreFaults, SecondCopyIsRefusedByTheFileItself) {
  const TempDir dir;
  Log log;
  // Stays open to the end of the test, so both later opens meet a live owner.
  const auto first = SqliteStore::open(dir.path() / "a", log);
  // The message gives the real path, so the attempt through the link in "b" must also name the
  // file in "a".
  const auto file = fs::canonical(dir.path() / "a" / "settings.db");

  // Its lock file deleted: the directory lock no longer stops a second copy.
  fs::remove(dir.path() / "a" / "tavlomir.lock");
  auto error = store_error_of([&] { (void)SqliteStore::open(dir.path() / "a", log); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(*error, "another copy of Tavlomir is already using the settings file " + file.string());

  // Another directory whose settings file is a link to ours.
  fs::create_directory(dir.path() / "b");
  // "b" has a lock file of its own that nobody holds, so here too the refusal must come from the
  // database.
  fs::create_symlink(file, dir.path() / "b" / "settings.db");
  error = store_error_of([&] { (void)SqliteStore::open(dir.path() / "b", log); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(*error, "another copy of Tavlomir is already using the settings file " + file.string());
}

TEST(SqliteStoreFaults, FileDeletedDuringPlayIsMadeAgainWithEverything) {
  const std::pair<const char*, std::function<void(const fs::path&)>> deletions[] = {
      {"the settings file", [](const fs::path& d) { fs::remove(d / "settings.db"); }},
      {"the whole directory", [](const fs::path& d) { fs::remove_all(d); }},
  };
  for (const auto& [what, remove] : deletions) {
    SCOPED_TRACE(what);
    const TempDir dir;
    const fs::path data = dir.path() / "data";
    Log log;
    {
      auto store = SqliteStore::open(data, log);
      store->set_int("before", 1);
      // Once this is committed "before" is no longer pending, so a remake that wrote just the
      // pending changes would lose it.
      store->commit();
      remove(data);
      store->set_int("after", 2);
      // The first commit after the deletion has to throw: the open file has lost its name, and
      // writes to it would vanish when it is closed.
      EXPECT_TRUE(store_error_of([&] { store->commit(); }).has_value());
      // The failed commit must keep "after" pending for the next one to save.
      EXPECT_TRUE(store->has_pending());
      // The second commit makes the file again, and the directory too if that is gone, and writes
      // all settings rather than the pending one alone.
      store->commit();
      EXPECT_FALSE(store->has_pending());
      // Not committed here: it is saved as the scope ends, which shows that the remade file goes
      // on working.
      store->set_int("later", 3);
    }
    Log reopened;
    const auto store = SqliteStore::open(data, reopened);
    EXPECT_EQ(store->get_int("before"), 1);
    EXPECT_EQ(store->get_int("after"), 2);
    EXPECT_EQ(store->get_int("later"), 3);
    EXPECT_TRUE(reopened.lines().empty()) << reopened.lines().front();
  }
}

TEST(SqliteStoreFaults, ANewerStoreOfAnotherCopyInADeletedFolderIsKeptNotOverwritten) {
  // Copy A plays; the folder is deleted; copy B starts there, saves and quits.
  const TempDir dir;
  const fs::path data = dir.path() / "data";
  Log log;
  auto a = SqliteStore::open(data, log);
  a->set_int("player_stars", 10);
  a->commit();
  fs::remove_all(data);
  // The lock file went with the folder, so B can start although A is still running. The optional
  // lets the test end B at a chosen moment.
  std::optional<std::unique_ptr<SqliteStore>> b{SqliteStore::open(data, log)};
  (*b)->set_int("player_stars", 50);
  (*b)->commit();
  a->set_int("player_cash", 5);
  EXPECT_TRUE(store_error_of([&] { a->commit(); }).has_value()) << "A sees its file gone";
  // While B still runs, A may not take the folder.
  const auto refused = store_error_of([&] { a->commit(); });
  // The commit before this one noticed the loss; this one tries to take the folder back and meets
  // B's lock.
  ASSERT_TRUE(refused.has_value());
  EXPECT_NE(refused->find("another copy"), std::string::npos) << *refused;
  b.reset();

  // With B gone the commit succeeds, but A takes over B's file instead of writing its own: stars
  // go from 10 to 50 and player_cash disappears from A's view.
  a->commit();
  EXPECT_EQ(a->get_int("player_stars"), 50);
  EXPECT_FALSE(a->has("player_cash"));
  // Closing A must not write its older values back either, so the file is read again afterwards.
  a.reset();
  Log reopened;
  EXPECT_EQ(SqliteStore::open(data, reopened)->get_int("player_stars"), 50);

  // A's own progress is kept beside it, and the log says where.
  std::vector<fs::path> aside;
  for (const auto& entry : fs::directory_iterator(data)) {
    const std::string name = entry.path().filename().string();
    // Leaves out the log and index files that may lie beside the database, so one replaced store
    // counts once.
    if (name.starts_with("settings.db.replaced-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
      aside.push_back(entry.path());
    }
  }
  ASSERT_EQ(aside.size(), 1U);
  RawDb raw(aside[0]);
  // The copy holds all that A had: the 10 stars committed before the deletion and the 5 cash that
  // never got saved in the folder.
  EXPECT_EQ(raw.rows("SELECT key || '=' || value FROM settings ORDER BY key"),
            (std::vector<std::string>{"player_cash=5", "player_stars=10"}));
  // Both texts must be in the same line, so that the reason and the place are told together.
  const auto told = std::find_if(log.lines().begin(), log.lines().end(), [&](std::string_view line) {
    return line.find("another copy") != std::string_view::npos &&
           line.find(aside[0].string()) != std::string_view::npos;
  });
  EXPECT_NE(told, log.lines().end());
}

} // namespace
} // namespace tav
