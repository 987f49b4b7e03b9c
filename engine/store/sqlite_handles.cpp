/*
 * Turns SQLite result codes into exceptions and wraps the preparing, binding, stepping and reading
 * of statements. A code other than SQLITE_OK goes from check through fail to describe_failure,
 * which reads the connection's latest error, so check must come before another call on that
 * connection. A statement is prepared, bound, then run; run discards any rows and leaves it reset
 * and unbound for the next round.
 */
#include "engine/store/sqlite_handles.hpp"

#include <cerrno>
#include <string_view>
#include <system_error>
#include <utility>

namespace tav::sqlite {

SqliteFailure::SqliteFailure(int code, const std::string& context, std::string detail)
    : StoreError(context + ": " + detail), code_(code), detail_(std::move(detail)) {}

bool SqliteFailure::means_damage() const {
  // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
  // 0xff is 11, SQLITE_CORRUPT.
  const int primary = code_ & 0xff;
  // A header from a newer or broken writer comes back as a plain error; it is
  // still the file that is wrong, not this machine.
  constexpr std::string_view unsupported = "unsupported file format";
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ||
         detail_.find(unsupported) != std::string::npos;
}

std::string describe_failure(sqlite3* db, int code) {
  std::string message = sqlite3_errmsg(db);
  const int primary = code & 0xff;
  if (primary == SQLITE_FULL) {
    return "the disk is full (" + message + ")";
  }
  // "disk I/O error" says nothing a player can act on; the system's reason does.
  if (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY) {
    const int system = sqlite3_system_errno(db);
    if (system == ENOSPC || system == EDQUOT) {
      return "the disk is full (" + message + ")";
    }
    if (system != 0) {
      return message + ": " + std::system_category().message(system);
    }
  }
  return message;
}

void fail(sqlite3* db, int code, const std::string& context) {
  throw SqliteFailure(code, context, describe_failure(db, code));
}

void check(sqlite3* db, int code, const std::string& context) {
  if (code != SQLITE_OK) {
    fail(db, code, context);
  }
}

Statement prepare(sqlite3* db, std::string_view sql, const std::string& context) {
  sqlite3_stmt* raw = nullptr;
  // Text after the first statement is ignored without an error, as the tail pointer is null.
  const int code = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                      &raw, nullptr);
  Statement statement(raw);
  check(db, code, context);
  return statement;
}

void run(sqlite3* db, sqlite3_stmt* statement, const std::string& context) {
  int code = sqlite3_step(statement);
  while (code == SQLITE_ROW) {
    code = sqlite3_step(statement);
  }
  if (code != SQLITE_DONE) {
    // Read the message before reset, which may replace it.
    const SqliteFailure failure(code, context, describe_failure(db, code));
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    throw failure;
  }
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
}

std::string column_text(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  // Asked after the text call, so this is the size of the UTF-8 form, embedded zero bytes
  // included. SQL NULL becomes an empty string.
  const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
  return text != nullptr ? std::string(text, size) : std::string{};
}

void bind_text(sqlite3* db, sqlite3_stmt* statement, int index, std::string_view text,
               const std::string& context) {
  // SQLITE_STATIC makes no copy: the characters behind text must stay alive and unchanged until
  // run clears the bindings. Parameters count from 1, columns from 0.
  check(db, sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8),
        context);
}

} // namespace tav::sqlite
