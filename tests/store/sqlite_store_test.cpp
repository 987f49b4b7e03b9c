/*
 * Exercises SqliteStore against a real database in a scratch directory: what lands on disk, what a
 * reopened store reads back and how failures surface. Many tests write through a store in an inner
 * scope, let its end close the store, then open it again or look at the file through RawDb. That
 * scope matters, because a second open of the same directory is refused while the first store
 * lives. Errors are checked by their message, and skipped rows by the lines in the log.
 */
#include "engine/store/sqlite_store.hpp"

#include "store_test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include <sys/stat.h>

namespace tav {
namespace {

using test::RawDb;
using test::store_error_of;
using test::TempDir;

// GoogleTest builds a new fixture for each test, so no test sees another's rows or log lines.
// Stores are locals of the test body and close before the directory is removed.
class SqliteStoreTest : public ::testing::Test {
protected:
  std::unique_ptr<SqliteStore> open() { return SqliteStore::open(dir.path(), log); }
  // Must be the name the store itself uses: SQLite would create an empty database under any other
  // name, and the raw queries would find no settings table.
  [[nodiscard]] std::filesystem::path file() const { return dir.path() / "settings.db"; }

  TempDir dir;
  Log log;
};

TEST_F(SqliteStoreTest, ValuesRoundTripThroughReopen) {
  // Values at the edges of each kind. The length in "inner nul" is needed, since a string built
  // from the bare literal would stop at the NUL and hold just "a".
  const std::pair<std::string, StoredValue> cases[] = {
      {"int min", std::numeric_limits<std::int32_t>::min()},
      {"int max", std::numeric_limits<std::int32_t>::max()},
      {"status 1", 0.1F},
      {"whole float", -2.0F},
      {"tiny float", std::numeric_limits<float>::denorm_min()},
      {"largest float", std::numeric_limits<float>::max()},
      {"infinite", -std::numeric_limits<float>::infinity()},
      {"unicode", std::string("Straße, 東京 🚗")},
      {"empty", std::string()},
      {"inner nul", std::string("a\0b", 3)},
      {"", std::string("the empty key")},
      {"ключ 🔑", 7},
  };
  {
    auto store = open();
    for (const auto& [key, value] : cases) {
      store->set(key, value);
    }
    // Kept out of the table because NaN never equals itself, so EXPECT_EQ would fail even on a
    // correct read.
    store->set_float("not a number", std::numeric_limits<float>::quiet_NaN());
    store->commit();
  }
  auto store = open();
  for (const auto& [key, value] : cases) {
    EXPECT_EQ(store->get(key), value) << '"' << key << '"';
  }
  EXPECT_TRUE(std::isnan(store->get_float("not a number")));
  // Twelve cases plus the NaN key give 13 entries.
  EXPECT_EQ(store->entries().size(), std::size(cases) + 1);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(SqliteStoreTest, EachKindHasItsOwnColumnType) {
  {
    auto store = open();
    store->set_int("i", 1);
    store->set_float("f", 1.0F);
    store->set_string("s", "1");
  }
  // Opened after the scope ends, since the store had no explicit commit and saves these rows on
  // closing.
  RawDb raw(file());
  EXPECT_EQ(raw.rows("SELECT key, kind, typeof(value) FROM settings ORDER BY key"),
            (std::vector<std::string>{"f|float|real", "i|int|integer", "s|string|text"}));
}

TEST_F(SqliteStoreTest, KindChangesAndErasesSurviveReopen) {
  {
    auto store = open();
    store->set_int("a", 1);
    store->set_int("b", 2);
    store->set_int("c", 3);
    store->commit();
    // The rows are already on disk here, so this commit has to delete one and replace both kind
    // and value of another, while "c", which it doesn't mention, stays.
    store->erase("a");
    store->set_string("b", "two");
    store->commit();
  }
  auto store = open();
  EXPECT_FALSE(store->has("a"));
  EXPECT_EQ(store->get("b"), StoredValue{std::string("two")});
  EXPECT_EQ(store->get_int("c"), 3);
}

TEST_F(SqliteStoreTest, CleanCloseSavesPendingWrites) {
  {
    auto store = open();
    store->set_int("unsaved", 9);
    store->erase("nothing");
    // Guards the premise: with nothing pending, the reopen below would prove nothing about saving
    // on close.
    ASSERT_TRUE(store->has_pending());
  }
  EXPECT_EQ(open()->get_int("unsaved"), 9);
}

TEST_F(SqliteStoreTest, FailedCommitWritesNothingAndKeepsTheFrame) {
  auto store = open();
  store->set_int("a", 1);
  store->commit();
  RawDb raw(file());
  // ABORT undoes the failing statement but leaves the transaction open, so undoing the earlier
  // write of "a" is up to the store.
  raw.exec("CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'boom' "
           "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");

  // "a" is written before "boom" fails, so only a rollback keeps it at 1.
  store->set_int("a", 2);
  store->set_int("boom", 3);
  const auto error = store_error_of([&] { store->commit(); });
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("refused by the test"), std::string::npos) << *error;
  EXPECT_NE(error->find(file().string()), std::string::npos) << *error;
  EXPECT_TRUE(store->has_pending());
  EXPECT_EQ(raw.rows("SELECT key, value FROM settings ORDER BY key"), std::vector<std::string>{"a|1"});

  // With the trigger gone, the same pending frame goes through without any value being set again.
  raw.exec("DROP TRIGGER refuse");
  store->commit();
  EXPECT_FALSE(store->has_pending());
  EXPECT_EQ(raw.rows("SELECT key, value FROM settings ORDER BY key"),
            (std::vector<std::string>{"a|2", "boom|3"}));
}

TEST_F(SqliteStoreTest, RowsThatDoNotFitTheirKindAreSkippedAndKept) {
  // The temporary store creates the table and closes at the end of this statement, which leaves
  // the file free for the raw inserts.
  open()->set_int("good", 5);
  // Each row breaks its declared kind by range or by storage type: -2147483649 is one below the
  // smallest 32-bit integer, 1e300 is beyond the largest float (about 3.4e38), and '1.0' is text
  // even though it looks like a number.
  const std::pair<const char*, const char*> bad_rows[] = {
      {"too big", "('too big', 'int', 1099511627776)"}, {"below int", "('below int', 'int', -2147483649)"},
      {"int text", "('int text', 'int', 'abc')"},       {"int real", "('int real', 'int', 1.5)"},
      {"huge float", "('huge float', 'float', 1e300)"}, {"float text", "('float text', 'float', '1.0')"},
      {"string int", "('string int', 'string', 5)"},    {"string blob", "('string blob', 'string', x'00ff')"},
  };
  std::vector<std::string> before;
  {
    RawDb raw(file());
    for (const auto& [key, row] : bad_rows) {
      raw.exec(std::string("INSERT INTO settings(key, kind, value) VALUES ") + row);
    }
    // quote() renders a value as an SQL literal, so a change of type shows up as well as a change
    // of content.
    before = raw.rows("SELECT key, kind, quote(value) FROM settings WHERE key <> 'good' ORDER BY key");
  }
  {
    auto store = open();
    EXPECT_EQ(store->get_int("good"), 5);
    EXPECT_EQ(store->entries().size(), 1U);
    ASSERT_EQ(log.lines().size(), std::size(bad_rows));
    for (const auto& [key, row] : bad_rows) {
      const auto& lines = log.lines();
      // The quotes around the key tie the match to the whole key as the log prints it.
      const auto mentions = [key = std::string("\"") + key + "\""](std::string_view line) {
        return line.find(key) != std::string::npos && line.find("left in") != std::string::npos;
      };
      EXPECT_EQ(std::count_if(lines.begin(), lines.end(), mentions), 1) << key;
      EXPECT_FALSE(store->has(key));
    }
    store->set_int("another", 1);
    // The store doesn't hold this skipped key, so erasing it must not reach the row on disk; the
    // comparison with the earlier snapshot checks that.
    store->erase("too big");
    store->commit();
  }
  RawDb raw(file());
  EXPECT_EQ(
      raw.rows(
          "SELECT key, kind, quote(value) FROM settings WHERE key NOT IN ('good', 'another') ORDER BY key"),
      before);
}

TEST_F(SqliteStoreTest, SecondOpenInTheSameProcessIsRefused) {
  auto first = open();
  const auto error = store_error_of([&] { (void)open(); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(*error, "another copy of Tavlomir is already using " + dir.path().string());

  // The refused attempt must leave the first store able to write.
  first->set_int("still", 1);
  first->commit();
  // Closing gives up the claim on the directory; without it the next open would be refused too.
  first.reset();
  EXPECT_EQ(open()->get_int("still"), 1);
}

TEST_F(SqliteStoreTest, DirectoryIsCreatedWhenMissing) {
  const auto nested = dir.path() / "a" / "b";
  SqliteStore::open(nested, log)->set_int("x", 1);
  EXPECT_EQ(SqliteStore::open(nested, log)->get_int("x"), 1);
}

TEST_F(SqliteStoreTest, DirectoryThatCannotBeCreatedIsAnError) {
  // A plain file in the way stops directory creation for root as well, which permissions would
  // not.
  const auto blocker = dir.path() / "a file";
  test::write_bytes(blocker, "not a directory");
  const auto wanted = blocker / "sub";
  const auto error = store_error_of([&] { (void)SqliteStore::open(wanted, log); });
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find(wanted.string()), std::string::npos) << *error;
  EXPECT_EQ(test::read_bytes(blocker), "not a directory");
}

TEST_F(SqliteStoreTest, ReadOnlyDirectoryIsAnError) {
  const auto locked = dir.path() / "locked";
  std::filesystem::create_directory(locked);
  // Without write permission the directory can be listed and entered, but no file can be created
  // in it.
  std::filesystem::permissions(locked,
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // write_bytes reports no failure, so whether the file exists afterwards tells if the permissions
  // hold for this user.
  test::write_bytes(locked / "probe", "x");
  if (std::filesystem::exists(locked / "probe")) {
    GTEST_SKIP() << "permissions do not stop this user (root) from writing; see DirectoryThatCannotBeCreated";
  }
  const auto error = store_error_of([&] { (void)SqliteStore::open(locked, log); });
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find(locked.string()), std::string::npos) << *error;
}

} // namespace
} // namespace tav
