/*
 * Checks the shared Store behaviour without a database: typed reads and writes through
 * MemoryStore, and commits through RecordingStore, which captures what commit hands to persist.
 * Writes and erases are readable at once and also gather as one pending change per key. A commit
 * passes them on as a single frame and drops them only when persist succeeds. Whole frames are
 * compared, so an extra key fails a test just as a missing one does.
 */
#include "platform/store.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace tav {
namespace {

using Changes = std::map<std::string, std::optional<StoredValue>, std::less<>>;

// Keeps every frame handed to it and can be told to refuse the next ones.
class RecordingStore final : public Store {
public:
  std::vector<Changes> frames;
  int failures_left = 0;

protected:
  void persist(const Changes& changes) override {
    // Throws before recording, so a refused commit leaves no frame behind and the frame count
    // equals the successful persists.
    if (failures_left > 0) {
      --failures_left;
      throw StoreError("disk full");
    }
    // Stores a copy, because the caller reuses the storage behind the reference for later commits.
    frames.push_back(changes);
  }
};

TEST(StoreValues, MissingKeyReadsDefaultOrFallback) {
  const MemoryStore store;
  EXPECT_EQ(store.get_int("nope"), 0);
  EXPECT_EQ(store.get_int("nope", -7), -7);
  EXPECT_EQ(store.get_float("nope"), 0.0F);
  EXPECT_EQ(store.get_float("nope", 2.5F), 2.5F);
  EXPECT_EQ(store.get_string("nope"), "");
  EXPECT_FALSE(store.get("nope").has_value());
  EXPECT_FALSE(store.has("nope"));
}

TEST(StoreValues, ReadingAnotherKindGivesFallback) {
  // One value of each kind, read back through all three getters. Nothing is converted: 42 read as
  // a float gives the fallback -1, not 42.
  const std::vector<StoredValue> written{std::int32_t{42}, 1.5F, std::string("lap")};
  for (const auto& value : written) {
    MemoryStore store;
    store.set("key", value);
    const ValueKind kind = kind_of(value);
    // The same assertions run for three kinds, so a failure needs the kind's name to be traceable.
    SCOPED_TRACE(std::string(kind_name(kind)));
    EXPECT_EQ(store.get_int("key", -1), kind == ValueKind::integer ? 42 : -1);
    EXPECT_EQ(store.get_float("key", -1.0F), kind == ValueKind::real ? 1.5F : -1.0F);
    EXPECT_EQ(store.get_string("key"), kind == ValueKind::text ? "lap" : "");
    EXPECT_EQ(store.get("key"), value);
  }
}

TEST(StoreValues, WriteOfAnotherKindReplacesValueAndKind) {
  MemoryStore store;
  store.set_int("best", 3);
  store.set_string("best", "none");
  EXPECT_EQ(store.get("best"), StoredValue{std::string("none")});
  // The old integer 3 must be gone, not hidden behind the text.
  EXPECT_EQ(store.get_int("best", -1), -1);
  store.set_float("best", 0.25F);
  EXPECT_EQ(kind_of(*store.get("best")), ValueKind::real);
  EXPECT_EQ(store.entries().size(), 1U);
}

TEST(StoreValues, KindNames) {
  for (const auto& [kind, name] : {std::pair{ValueKind::integer, "int"}, std::pair{ValueKind::real, "float"},
                                   std::pair{ValueKind::text, "string"}}) {
    EXPECT_EQ(kind_name(kind), name);
    EXPECT_EQ(parse_kind(name), kind);
  }
  // Near misses in case, length and trailing space, since a name must match exactly.
  for (const char* unknown : {"", "Int", "double", "str", "int "}) {
    EXPECT_FALSE(parse_kind(unknown).has_value()) << unknown;
  }
}

TEST(StoreCommit, SendsEachKeysLastStateOnce) {
  RecordingStore store;
  store.set_int("kept", 1);
  store.set_int("erased", 2);
  store.commit();
  store.set_int("kept", 3);
  store.set_string("kept", "three");
  store.erase("erased");
  // Set and erased between two commits, this key still travels as an erase; "never there" was
  // never held, so it adds nothing to the frame.
  store.set_int("brief", 4);
  store.erase("brief");
  store.erase("never there");
  store.commit();

  ASSERT_EQ(store.frames.size(), 2U);
  // An empty optional means the key was erased. "kept" went from 1 to 3 to "three", and just the
  // last state is sent.
  const Changes second{
      {"brief", std::nullopt}, {"erased", std::nullopt}, {"kept", StoredValue{std::string("three")}}};
  EXPECT_EQ(store.frames[1], second);
  EXPECT_FALSE(store.has_pending());

  // The next commit holds its own writes only, though it reuses the last
  // one's storage; long keys and texts too.
  store.set_string("a key longer than any before it", "a text longer than any short string");
  store.commit();
  ASSERT_EQ(store.frames.size(), 3U);
  const Changes third{
      {"a key longer than any before it", StoredValue{std::string("a text longer than any short string")}}};
  EXPECT_EQ(store.frames[2], third);
}

TEST(StoreCommit, NothingPendingPersistsNothing) {
  RecordingStore store;
  store.commit();
  // Erasing a key the store doesn't hold is no change, so the commit after it has nothing to
  // persist.
  store.erase("never there");
  EXPECT_FALSE(store.has_pending());
  store.commit();
  EXPECT_TRUE(store.frames.empty());
}

TEST(StoreCommit, FailedCommitKeepsWritesForTheNextOne) {
  RecordingStore store;
  store.set_int("a", 1);
  store.commit();
  store.set_int("a", 2);
  store.erase("a");
  store.set_int("b", 5);
  store.failures_left = 1;
  EXPECT_THROW(store.commit(), StoreError);
  EXPECT_TRUE(store.has_pending());
  // A failed commit doesn't undo values in memory; they stay readable while they wait.
  EXPECT_EQ(store.get_int("b"), 5);

  // A write made after the failure joins the frame that is still pending.
  store.set_int("c", 6);
  store.commit();
  // The first commit and the retry make two frames; the refused attempt between them recorded
  // none.
  ASSERT_EQ(store.frames.size(), 2U);
  const Changes retried{{"a", std::nullopt}, {"b", StoredValue{5}}, {"c", StoredValue{6}}};
  EXPECT_EQ(store.frames[1], retried);
  EXPECT_FALSE(store.has_pending());
}

} // namespace
} // namespace tav
