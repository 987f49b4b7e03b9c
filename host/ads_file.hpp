#pragma once
// The ads file of the data directory, `ads.conf`: the ad identifiers, keys
// and sizes of this installation, which override the scene's. One
// `name = value` a line; blank lines and lines starting with '#' are
// skipped. Values are never told: a line that is not `name = value`, or
// names no setting the game has, is reported by its number only; a setting
// whose value does not fit it, by its number and the setting's name. Each
// goes to the log as a warning, so the hosts put it on standard error too.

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
