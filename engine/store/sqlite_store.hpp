#pragma once
// The settings store on disk: one SQLite file per data directory, owned by one
// process at a time.

#include "platform/log.hpp"
#include "platform/store.hpp"

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tav::store_detail {
struct LoadedRows;
}

namespace tav {

class SqliteStore final : public Store {
public:
  /// Opens (creating if needed) `<data_dir>/settings.db`, loads every key
  /// and makes one harmless write, so a file that cannot be saved to is
  /// found before play. Throws StoreError when the directory or the file
  /// cannot be used or written (with what is wrong with it), or another
  /// process already uses them. A damaged file is moved aside and a fresh one
  /// started, with whatever settings could still be read; rows that cannot be
  /// read are skipped and kept. Both are reported to `log`, which must
  /// outlive the store.
  /// `known_keys` are the keys the game writes: the salvage of a damaged
  /// file trusts the key index over the table where the index names one of
  /// them, and says when keys the game does not have stand where keys it
  /// has are missing.
  [[nodiscard]] static std::unique_ptr<SqliteStore> open(const std::filesystem::path& data_dir, Log& log,
                                                         std::span<const std::string_view> known_keys = {});

  /// Saves anything still pending (a clean exit loses nothing) and releases
  /// the directory.
  ~SqliteStore() override;

  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  /// The settings file in use.
  [[nodiscard]] const std::filesystem::path& file() const;

protected:
  void persist(const std::map<std::string, std::optional<StoredValue>, std::less<>>& changes) override;
  /// A checkpoint that also empties the log: its frames are all in the file.
  void fold_log() override;

private:
  struct Connection;
  using Changes = std::map<std::string, std::optional<StoredValue>, std::less<>>;

  static std::unique_ptr<Connection> connect(const std::filesystem::path& data_dir, Log& log,
                                             std::span<const std::string_view> known_keys,
                                             store_detail::LoadedRows& rows,
                                             std::vector<std::pair<std::string, StoredValue>>& kept,
                                             std::string& notice);
  SqliteStore(std::unique_ptr<Connection> connection, std::filesystem::path data_dir, Log& log);
  void write(const Changes& changes);
  void make_room();
  void adopt_newer(std::vector<std::pair<std::string, StoredValue>> rows,
                   std::vector<std::pair<std::string, StoredValue>> salvaged);
  void write_aside(const std::filesystem::path& aside) const;

  std::unique_ptr<Connection> connection_; ///< empty after the file was deleted, until it is made again
  std::filesystem::path data_dir_;
  std::filesystem::path file_;
  Log& log_;
  std::vector<std::string_view> known_keys_; ///< of the game's own table: they outlive the store
  bool commit_failed_ = false;
  bool tight_on_space_ = false;
};

} // namespace tav
