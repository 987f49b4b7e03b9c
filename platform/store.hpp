#pragma once
// The stored settings: a persistent key-value store of 32-bit integers, 32-bit
// floats and strings. Reads are served from memory. Writes are visible at once
// and become durable when the host calls commit() at the end of the frame in
// which they were made, all of a frame's writes in one transaction.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tav {

enum class ValueKind : std::uint8_t { integer, real, text };

/// One stored value; the alternative is the key's kind.
using StoredValue = std::variant<std::int32_t, float, std::string>;

[[nodiscard]] ValueKind kind_of(const StoredValue& value);
/// "int", "float" or "string": the names scripts and the file use.
[[nodiscard]] std::string_view kind_name(ValueKind kind);
[[nodiscard]] std::optional<ValueKind> parse_kind(std::string_view name);

/// Raised when a store cannot be opened at all (locked, unwritable directory),
/// and by commit() when the changes could not be saved.
class StoreError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class Store {
public:
  using Entries = std::map<std::string, StoredValue, std::less<>>;

  virtual ~Store() = default;
  Store() = default;
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  /// The stored integer, or `fallback` when the key is missing or holds another kind.
  [[nodiscard]] std::int32_t get_int(std::string_view key, std::int32_t fallback = 0) const;
  /// The stored float, or `fallback` when the key is missing or holds another kind.
  [[nodiscard]] float get_float(std::string_view key, float fallback = 0.0F) const;
  /// The stored string, or "" when the key is missing or holds another kind.
  [[nodiscard]] std::string get_string(std::string_view key) const;
  [[nodiscard]] std::optional<StoredValue> get(std::string_view key) const;
  [[nodiscard]] bool has(std::string_view key) const;

  /// A write of another kind than the key holds replaces the old value and kind.
  void set_int(std::string_view key, std::int32_t value) { set(key, StoredValue{value}); }
  void set_float(std::string_view key, float value) { set(key, StoredValue{value}); }
  void set_string(std::string_view key, std::string value) { set(key, StoredValue{std::move(value)}); }
  void set(std::string_view key, StoredValue value);
  void erase(std::string_view key);

  /// Every key, sorted.
  [[nodiscard]] const Entries& entries() const { return entries_; }
  /// True while writes are waiting for commit().
  [[nodiscard]] bool has_pending() const { return !pending_.empty(); }
  /// How many commits have saved something so far (the browser host copies
  /// its files to IndexedDB after each one).
  [[nodiscard]] std::uint64_t saved_commits() const { return saved_commits_; }

  /// Makes every write since the last commit durable, in one transaction.
  /// Called by the frame loop after each frame and on a clean exit.
  /// If saving fails the error propagates (StoreError for a file store) and
  /// every write stays pending, so the next commit() tries them again.
  void commit();

  /// Commits, then moves what the store's log holds into its main file, so
  /// damage to the log afterwards cannot cost what was saved up to now. Called
  /// at the moments that matter: a level's result, a change of scene.
  void checkpoint() {
    commit();
    fold_log();
  }

  /// A line for the player when the store started from a damaged save (kept
  /// aside, with what could be read of it); empty otherwise.
  [[nodiscard]] const std::string& damage_notice() const { return damage_notice_; }

protected:
  /// See checkpoint(); a store without a log has nothing to do.
  virtual void fold_log() {}
  void set_damage_notice(std::string notice) { damage_notice_ = std::move(notice); }

  /// Fills the in-memory copy when the store opens.
  void load_entry(std::string key, StoredValue value) {
    entries_.insert_or_assign(std::move(key), std::move(value));
  }

  /// Takes `entries` as the whole store with nothing pending: the file of
  /// another copy of the game, newer than this one's memory, replaced it.
  void replace_entries(Entries entries) {
    entries_ = std::move(entries);
    pending_.clear();
  }

  /// Persists one frame's changes: each key maps to its new value, or to
  /// nothing when it was erased. Must be all or nothing.
  virtual void persist(const std::map<std::string, std::optional<StoredValue>, std::less<>>& changes) = 0;

private:
  using Pending = std::set<std::string, std::less<>>;
  using ChangeMap = std::map<std::string, std::optional<StoredValue>, std::less<>>;

  void mark_pending(std::string_view key);

  Entries entries_;
  Pending pending_;
  std::string damage_notice_;
  std::uint64_t saved_commits_ = 0;
  // A save every few frames names the same few keys again: the nodes of the
  // pending set and of the commit's changes are kept and refilled, so a save
  // in play allocates nothing once the keys it writes have been seen.
  ChangeMap changes_;
  std::vector<Pending::node_type> spare_pending_;
  std::vector<ChangeMap::node_type> spare_changes_;
};

/// A store that lives only as long as the process: for tests and --memory-store.
class MemoryStore final : public Store {
protected:
  void persist(const std::map<std::string, std::optional<StoredValue>, std::less<>>& /*changes*/) override {}
};

} // namespace tav
