#pragma once
// Getting a damaged settings file out of the way without losing it, so a
// fresh one can start in its place and the old one can still be looked at.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace tav::store_detail {

/// The files SQLite keeps beside a database, by suffix, as they were before
/// SQLite opened it: checking a damaged file can make SQLite reset its log
/// and index, which are evidence too.
using SideFiles = std::map<std::string, std::string, std::less<>>;
[[nodiscard]] SideFiles copy_side_files(const std::filesystem::path& file);

// Renames the file, and the files SQLite keeps beside it, to a name no file
// has yet and returns that name; the side files get back the content in
// `before`. Throws StoreError when a rename fails.
[[nodiscard]] std::filesystem::path move_aside(const std::filesystem::path& file,
                                               const SideFiles& before = {});

/// A name beside `file` that no file has yet, with none of SQLite's side
/// files either: `<file>.<label>-<timestamp>`, numbered when taken.
[[nodiscard]] std::filesystem::path free_name_beside(const std::filesystem::path& file,
                                                     std::string_view label);

} // namespace tav::store_detail
