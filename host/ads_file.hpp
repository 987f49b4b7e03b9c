#pragma once
// The ads file of the data directory, `ads.conf`: the ad identifiers, keys
// and sizes of this installation, which override the scene's. One
// `name = value` a line; blank lines and lines starting with '#' are
// skipped. Values are never logged: a line that is not `name = value` is
// reported by its number only.

#include <filesystem>
#include <map>
#include <string>

namespace tav {
class Log;
}

namespace tav::host {

inline constexpr const char* ads_file_name = "ads.conf";

/// The file's settings by name; none when there is no file.
[[nodiscard]] std::map<std::string, std::string, std::less<>> read_ads_file(const std::filesystem::path& file,
                                                                            Log& log);

} // namespace tav::host
