#pragma once
// Looking at the settings file before SQLite does, so that what is wrong with
// it is said in words a player can act on, and a file that is no database is
// recognised before SQLite could take it for an empty one.

#include <cstdint>
#include <filesystem>

namespace tav::store_detail {

/// Throws StoreError naming the file and what is wrong when the settings file
/// or one of the files SQLite keeps beside it is something we cannot use: a
/// directory, a FIFO, a dangling symbolic link, a file we may not read and
/// write. Nothing there yet is fine.
void check_file_places(const std::filesystem::path& file);

/// Throws Damaged when the open file `fd` is not empty and does not start as
/// an SQLite database in a format this game reads and writes.
void check_header(int fd);

/// The format version the file's header stamps (its user_version), 0 for an empty file.
[[nodiscard]] std::int64_t header_format(int fd);

} // namespace tav::store_detail
