#pragma once
// Stored settings outside their listed values are not errors of the store:
// each reader leaves its setting as the scene has it. The reader still says so
// in one log line, so a bad value written by a script or an old build shows.

#include <string_view>

namespace tav {
class Process;
}

namespace tav::game {

/// Logs "<who>: stored "<key>" is <value>, not one of <listed>; <consequence>".
/// Silent while the key is missing or holds "": a missing key is no error.
void report_unlisted_setting(Process& process, std::string_view who, std::string_view key,
                             std::string_view listed, std::string_view consequence);

} // namespace tav::game
