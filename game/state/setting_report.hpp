#pragma once
// Stored settings outside their listed values are not errors of the store:
// each reader leaves its setting as the scene has it. The reader still says so
// in one log line, so a bad value written by a script or an old build shows.

#include "game/state/settings_keys.hpp"

#include <span>
#include <string>
#include <string_view>

namespace tav {
class Process;
}

namespace tav::game {

/// Logs "<who>: stored "<key>" is <value>, not one of <listed>; <consequence>".
/// Silent while the key is missing or holds "": a missing key is no error.
void report_unlisted_setting(Process& process, std::string_view who, const SettingKey& row,
                             std::string_view listed, std::string_view consequence);

template <class T>
void report_unlisted_setting(Process& process, std::string_view who, Setting<T> key, std::string_view listed,
                             std::string_view consequence) {
  report_unlisted_setting(process, who, key.row(), listed, consequence);
}

/// The stored texts as a report lists them: "\"on\", \"off\"".
[[nodiscard]] std::string quoted_list(std::span<const std::string_view> texts);

/// The same for a key with listed texts, which the report names itself.
template <StoredEnum E>
void report_unlisted_setting(Process& process, std::string_view who, Setting<E> key,
                             std::string_view consequence) {
  report_unlisted_setting(process, who, key.row(), quoted_list(StoredNames<E>::names), consequence);
}

} // namespace tav::game
