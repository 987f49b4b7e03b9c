#pragma once
// Owning handles on SQLite connections and statements, and the few calls the
// store makes through them, each turning a failure code into an exception.

#include "platform/store.hpp"

#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>

namespace tav::sqlite {

struct DatabaseCloser {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// An error reported by SQLite. Opening needs the code to tell a damaged file
// from trouble that says nothing about the file (a full disk, no permission).
class SqliteFailure : public StoreError {
public:
  SqliteFailure(int code, const std::string& context, std::string detail);
  [[nodiscard]] bool means_damage() const;
  [[nodiscard]] const std::string& detail() const { return detail_; }
  [[nodiscard]] int code() const { return code_; }

private:
  int code_;
  std::string detail_;
};

/// SQLite's message for a failure, with the system's reason where SQLite only
/// says "disk I/O error", and "the disk is full" said plainly.
[[nodiscard]] std::string describe_failure(sqlite3* db, int code);

[[noreturn]] void fail(sqlite3* db, int code, const std::string& context);

void check(sqlite3* db, int code, const std::string& context);

[[nodiscard]] Statement prepare(sqlite3* db, std::string_view sql, const std::string& context);

// Runs a prepared statement to its end and leaves it ready for the next use.
void run(sqlite3* db, sqlite3_stmt* statement, const std::string& context);

template <typename OnRow>
void for_each_row(sqlite3* db, std::string_view sql, const std::string& context, OnRow on_row) {
  const Statement statement = prepare(db, sql, context);
  int code = sqlite3_step(statement.get());
  for (; code == SQLITE_ROW; code = sqlite3_step(statement.get())) {
    on_row(statement.get());
  }
  if (code != SQLITE_DONE) {
    fail(db, code, context);
  }
}

[[nodiscard]] std::string column_text(sqlite3_stmt* statement, int column);

void bind_text(sqlite3* db, sqlite3_stmt* statement, int index, std::string_view text,
               const std::string& context);

} // namespace tav::sqlite
