/*
 * Checks what the first run writes to the store and how typed keys read and write it. A recording
 * store passes each write on to a real MemoryStore and logs it, so tests can compare both the
 * order of the writes and the final contents with one expected list. The "onces" key decides
 * whether that list is written at all, and it is written last. Compile-time checks fix the type a
 * key reads as, and run-time cases show that a mode must match a listed text exactly.
 */
#include "content/game_content.hpp"
#include "content/scenes.hpp"
#include "game/state/settings_keys.hpp"
#include "platform/process.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tav::game {
namespace {

using Entry = std::pair<std::string, StoredValue>;

// What a fresh install holds, in the order the first run writes it.
const std::vector<Entry> fresh_install{
    {"player_cash", 100},   {"player_stars", 0},   {"player_license", 1}, {"player_auto", 1},
    {"status 1", "unlock"}, {"status 2", "lock"},  {"status 3", "lock"},  {"status 4", "lock"},
    {"status 5", "lock"},   {"main_mode", "free"}, {"mode", 1},           {"weather", 1},
    {"t_intensity", 0.5F},  {"sound", "on"},       {"music", "on"},       {"controls", "arrows"},
    {"career_level", 1},    {"p_lvl_ca", 1},       {"p_lvl_ch", 1},       {"onces", "false"},
};

/// A store that keeps every write in the order it was made.
class RecordingStore {
public:
  // first_time_only() accepts any store type with the calls it uses, so this class needs only a
  // read and a write.
  [[nodiscard]] std::string get_string(std::string_view key) const { return store.get_string(key); }
  void set(std::string_view key, StoredValue value) {
    // The log takes its copy before the value is moved into the store; the other way round it
    // would record a moved-from value.
    writes.emplace_back(std::string(key), value);
    store.set(key, std::move(value));
  }

  MemoryStore store;
  std::vector<Entry> writes;
};

// [SECTION] the first run

TEST(FirstRun, WritesTheFreshInstallInOrderWithOncesLast) {
  // A start cut short must leave "onces" empty, so it has to come last.
  RecordingStore recording;
  first_time_only(recording);
  EXPECT_EQ(recording.writes, fresh_install);
  // As many entries as writes means that no key was written twice.
  EXPECT_EQ(recording.store.entries().size(), fresh_install.size());
  EXPECT_FALSE(recording.store.has(keys::mmmm.name()));
  EXPECT_FALSE(recording.store.has(keys::rating_stars.name()));
}

TEST(FirstRun, MissingOncesResetsTheListAndLeavesTheOtherKeys) {
  RecordingStore recording;
  MemoryStore& store = recording.store;
  // The first install goes straight to the inner store and stays out of the log, which then holds
  // only the second run.
  first_time_only(store);
  write(store, keys::player_cash, -40);
  write(store, keys::player_license, 9);
  write(store, keys::status_3, Ownership::unlock);
  write(store, keys::main_mode, GameMode::challenge);
  write(store, keys::t_intensity, 0.9F);
  write(store, keys::controls, Steering::tilt);
  write(store, keys::mmmm, "true");
  write(store, keys::rating_stars, 4);
  // With "onces" gone it reads as empty, the same state as a first run that was cut short.
  store.erase(keys::onces.name());

  first_time_only(recording);

  EXPECT_EQ(recording.writes, fresh_install);
  for (const auto& [key, value] : fresh_install) {
    EXPECT_EQ(store.get(key), value) << key;
  }
  // These two keys are not on the list, so the reset must keep the values written above.
  EXPECT_EQ(store.get_string(keys::mmmm.name()), "true");
  EXPECT_EQ(read(store, keys::rating_stars), 4);
}

// Any non-empty "onces" counts as done, "true" as much as "false".
TEST(FirstRun, OncesSetWritesNothingEvenWhereKeysAreMissing) {
  for (const char* onces : {"false", "true", "x"}) {
    RecordingStore recording;
    write(recording.store, keys::onces, onces);
    write(recording.store, keys::player_cash, 7);
    first_time_only(recording);
    EXPECT_TRUE(recording.writes.empty()) << onces;
    // The two entries are "onces" and the cash written here; none of the list's other keys was
    // added.
    EXPECT_EQ(recording.store.entries().size(), 2U) << onces;
    EXPECT_EQ(read(recording.store, keys::player_cash), 7) << onces;
  }
}

TEST(FirstRun, TheMenuRunsItWhenItIsCreated) {
  Process process{std::make_unique<MemoryStore>()};
  content::install(process);
  ASSERT_TRUE(process.scenes().load(content::menu_scene));
  process.frame();
  EXPECT_EQ(process.store().get_string(keys::onces.name()), "false");
  EXPECT_EQ(read(process.store(), keys::player_cash), 100);
}

// [SECTION] typed keys

template <class K>
concept ReadsAsInt = requires(const Store& store, K key) {
  { read(store, key) } -> std::same_as<std::int32_t>;
};
static_assert(ReadsAsInt<decltype(keys::player_cash)>);
// A text key reads as an optional enum because the stored text may match no value, so the
// concept's exact return type rejects it.
static_assert(!ReadsAsInt<decltype(keys::main_mode)>, "a text key does not read as a number");
static_assert(!ReadsAsInt<decltype(keys::t_intensity)>, "a float key does not read as an int");
static_assert(keys::rating_stars.name() == "rating-stars");
static_assert(keys::status_3.name() == "status 3");

struct ModeCase {
  std::optional<StoredValue> stored; // nullopt: no key at all
  std::optional<GameMode> read;
};

class StoredMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(StoredMode, ReadsOnlyAListedTextExactly) {
  MemoryStore store;
  if (GetParam().stored) {
    store.set(keys::main_mode.name(), *GetParam().stored);
  }
  // A wrong case, a trailing space, an empty text, a number and a missing key all give nullopt
  // instead of a default mode.
  EXPECT_EQ(read(store, keys::main_mode), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(Texts, StoredMode,
                         ::testing::Values(ModeCase{StoredValue{"free"}, GameMode::free},
                                           ModeCase{StoredValue{"career"}, GameMode::career},
                                           ModeCase{StoredValue{"challenge"}, GameMode::challenge},
                                           ModeCase{StoredValue{"Career"}, std::nullopt},
                                           ModeCase{StoredValue{"free "}, std::nullopt},
                                           ModeCase{StoredValue{""}, std::nullopt},
                                           ModeCase{StoredValue{2}, std::nullopt},
                                           ModeCase{std::nullopt, std::nullopt}));

TEST(TypedKeys, WritesStoreTheKindAndTextOfTheKey) {
  MemoryStore store;
  write(store, keys::status_2, Ownership::unlock);
  write(store, keys::controls, Steering::tilt);
  write(store, keys::t_intensity, 0.25F);
  write(store, keys::player_cash, -3);
  write(store, keys::mmmm, "true");
  // Enum values are stored as their text, so the raw entry is compared here without going through
  // the typed read.
  EXPECT_EQ(store.get(keys::status_2.name()), StoredValue{"unlock"});
  EXPECT_EQ(store.get(keys::controls.name()), StoredValue{"tilt"});
  EXPECT_EQ(store.get(keys::t_intensity.name()), StoredValue{0.25F});
  EXPECT_EQ(store.get(keys::player_cash.name()), StoredValue{-3});
  EXPECT_EQ(read(store, keys::mmmm), "true");
  EXPECT_EQ(read(store, keys::status_2), Ownership::unlock);
  // status_3 was never written, and a missing key reads as nullopt, not as locked.
  EXPECT_EQ(read(store, keys::status_3), std::nullopt);
}

} // namespace
} // namespace tav::game
