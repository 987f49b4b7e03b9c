#pragma once
// Where the game keeps its files on this machine, after the XDG base directory rules.

#include <filesystem>
#include <optional>
#include <string_view>

namespace tav {

/// $XDG_DATA_HOME/tavlomir when that variable is set and absolute, otherwise
/// $HOME/.local/share/tavlomir. Takes the two values (nullopt when unset) so the
/// choice is independent of the running process. Throws StoreError when
/// neither gives an absolute path.
[[nodiscard]] std::filesystem::path default_data_dir(std::optional<std::string_view> xdg_data_home,
                                                     std::optional<std::string_view> home);

/// The same, from this process's environment.
[[nodiscard]] std::filesystem::path default_data_dir();

} // namespace tav
