#pragma once
// The settings store on disk: one SQLite file per data directory, owned by one
// process at a time.

#include "platform/log.hpp"
#include "platform/store.hpp"

#include <filesystem>
#include <memory>

namespace tav {

class SqliteStore final : public Store {
public:
  /// Opens (creating if needed) `<data_dir>/settings.db` and loads every key.
  /// Throws StoreError when the directory cannot be created or written, or
  /// another process already uses it. A damaged file is moved aside and a
  /// fresh one started; rows that cannot be read are skipped and kept. Both
  /// are reported to `log`, which must outlive the store.
  [[nodiscard]] static std::unique_ptr<SqliteStore> open(const std::filesystem::path& data_dir, Log& log);

  /// Saves anything still pending (a clean exit loses nothing) and releases
  /// the directory.
  ~SqliteStore() override;

  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  /// The settings file in use.
  [[nodiscard]] const std::filesystem::path& file() const;

protected:
  void persist(const std::map<std::string, std::optional<StoredValue>, std::less<>>& changes) override;

private:
  struct Connection;

  SqliteStore(std::unique_ptr<Connection> connection, Log& log);

  std::unique_ptr<Connection> connection_;
  Log& log_;
};

} // namespace tav
