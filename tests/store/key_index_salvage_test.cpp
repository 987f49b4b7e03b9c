// A flipped bit in a key's name: the table's copy says one key, the key
// index's copy the real one. The salvage trusts the index where it names a
// key the game has, and says so; where both copies are wrong, it says which
// keys the game has are missing beside the keys it does not know.

#include "engine/store/sqlite_store.hpp"

#include "store_test_support.hpp"

#include <gtest/gtest.h>

#include <array>

namespace tav {
namespace {

namespace fs = std::filesystem;
using test::RawDb;
using test::read_bytes;
using test::TempDir;
using test::write_bytes;

constexpr std::array<std::string_view, 3> known_keys{"career_level", "player_stars", "sound"};

// Every offset of `text` in the file's page `page` (from 1).
std::vector<std::size_t> offsets_in_page(const std::string& bytes, std::int64_t page, std::string_view text) {
  std::vector<std::size_t> found;
  const std::size_t start = 4096 * static_cast<std::size_t>(page - 1);
  for (std::size_t at = bytes.find(text, start); at != std::string::npos && at < start + 4096;
       at = bytes.find(text, at + 1)) {
    found.push_back(at);
  }
  return found;
}

struct NameDamage {
  const char* where;
  bool in_table;
  bool in_index;
  std::int32_t level; ///< career_level after the open (0: missing)
  const char* told;   ///< a part of the line the salvage says
};

TEST(KeyIndexSalvage, AKeyNameDamagedInTheTableIsReadThroughTheIndex) {
  const NameDamage cases[] = {
      {"the table's copy", true, false, 11, "is \"career_level\" in the key index"},
      {"both copies", true, true, 0, "\"career_lefel\" where \"career_level\" is missing"},
  };
  for (const NameDamage& damage : cases) {
    SCOPED_TRACE(damage.where);
    const TempDir dir;
    const fs::path file = dir.path() / "settings.db";
    {
      Log log;
      auto store = SqliteStore::open(dir.path(), log, known_keys);
      store->set_int("career_level", 11);
      store->set_int("player_stars", 26);
      store->set_string("sound", "on");
    }
    std::int64_t table_root = 0;
    std::int64_t index_root = 0;
    {
      RawDb raw(file);
      table_root = std::stoll(raw.rows("SELECT rootpage FROM sqlite_schema WHERE type = 'table'").at(0));
      index_root = std::stoll(raw.rows("SELECT rootpage FROM sqlite_schema WHERE type = 'index'").at(0));
    }
    std::string bytes = read_bytes(file);
    // Bit 4 of the 'v' turns "career_level" into "career_lefel".
    for (const auto& [page, wanted] :
         {std::pair{table_root, damage.in_table}, std::pair{index_root, damage.in_index}}) {
      if (!wanted) {
        continue;
      }
      const auto found = offsets_in_page(bytes, page, "career_level");
      ASSERT_EQ(found.size(), 1U);
      bytes.at(found[0] + 9) ^= 0x10;
    }
    write_bytes(file, bytes);

    std::vector<std::string> told;
    Log log;
    log.set_warning_sink([&told](std::string_view line) { told.emplace_back(line); });
    const auto store = SqliteStore::open(dir.path(), log, known_keys);
    EXPECT_EQ(store->get_int("career_level"), damage.level);
    EXPECT_EQ(store->get_int("player_stars"), 26);
    EXPECT_EQ(store->has("career_lefel"), damage.level == 0) << "kept, in case it is the one";
    std::string all;
    for (const auto& line : told) {
      all += line + "\n";
    }
    EXPECT_NE(all.find(damage.told), std::string::npos) << all;
  }
}

} // namespace
} // namespace tav
