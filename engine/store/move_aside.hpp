#pragma once
// Getting a damaged settings file out of the way without losing it, so a
// fresh one can start in its place and the old one can still be looked at.

#include <filesystem>

namespace tav::store_detail {

// Renames the file, and the files SQLite keeps beside it, to a name no file
// has yet and returns that name. Throws StoreError when a rename fails.
[[nodiscard]] std::filesystem::path move_aside(const std::filesystem::path& file);

} // namespace tav::store_detail
