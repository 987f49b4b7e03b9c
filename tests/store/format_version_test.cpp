// The format version the store stamps in its file: a file of a newer format is
// refused and left exactly as it was; an older one is upgraded as it opens.

#include "engine/store/settings_file.hpp"
#include "engine/store/sqlite_store.hpp"

#include "store_test_support.hpp"

#include <gtest/gtest.h>

namespace tav {
namespace {

namespace fs = std::filesystem;
using test::RawDb;
using test::read_bytes;
using test::TempDir;

// The store is a local, so it closes on return and callers can work on the file directly. The
// value is set without an explicit commit; the upgrade test reads the 7 back after reopening.
void make_store(const fs::path& dir) {
  Log log;
  auto store = SqliteStore::open(dir, log);
  store->set_int("career_level", 7);
}

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration order is unspecified, so two listings compare equal only once sorted.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FormatVersion, ANewStoreIsStampedAndANewerOneIsRefusedUntouched) {
  const TempDir dir;
  make_store(dir.path());
  const fs::path file = dir.path() / "settings.db";
  EXPECT_EQ(RawDb(file).rows("PRAGMA user_version"),
            std::vector<std::string>{std::to_string(store_detail::store_format_version)});

  // The temporary connection closes at the end of this statement. Both snapshots come after it, or
  // the new stamp itself would count as a change.
  RawDb(file).exec("PRAGMA user_version = " + std::to_string(store_detail::store_format_version + 1));
  const std::string before = read_bytes(file);
  const auto names_before = names_in(dir.path());
  Log log;
  const auto error = test::store_error_of([&] { (void)SqliteStore::open(dir.path(), log); });
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("was written by a newer Tavlomir"), std::string::npos) << *error;
  EXPECT_EQ(read_bytes(file), before);
  EXPECT_EQ(names_in(dir.path()), names_before) << "nothing moved aside, nothing made";
}

TEST(FormatVersion, AnOlderStoreIsUpgradedAndKeepsItsRows) {
  const TempDir dir;
  make_store(dir.path());
  const fs::path file = dir.path() / "settings.db";
  // Zero is also what SQLite reports for a database that was never stamped.
  RawDb(file).exec("PRAGMA user_version = 0");
  Log log;
  {
    // The inner scope closes the store before the stamp is read back, while the log outlives it,
    // so lines written during closing are checked too.
    const auto store = SqliteStore::open(dir.path(), log);
    EXPECT_EQ(store->get_int("career_level"), 7);
  }
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(RawDb(file).rows("PRAGMA user_version"),
            std::vector<std::string>{std::to_string(store_detail::store_format_version)});
}

} // namespace
} // namespace tav
