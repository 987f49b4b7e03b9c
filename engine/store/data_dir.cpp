/*
 * Works out the data directory from two environment values, preferring the XDG one. It only
 * computes a path; creating the directory is left to the caller.
 */
#include "engine/store/data_dir.hpp"

#include "platform/store.hpp"

#include <cstdlib>

namespace tav {

namespace {

// The XDG rules say a relative value is invalid and must be ignored.
std::optional<std::filesystem::path> absolute_path(std::optional<std::string_view> value) {
  // An empty variable is treated like an unset one.
  if (!value || value->empty()) {
    return std::nullopt;
  }
  std::filesystem::path path(*value);
  if (!path.is_absolute()) {
    return std::nullopt;
  }
  return path;
}

std::optional<std::string_view> variable(const char* name) {
  const char* value = std::getenv(name);
  // The view points into the environment's own storage, so it has to be used before the
  // environment changes.
  return value != nullptr ? std::optional<std::string_view>(value) : std::nullopt;
}

} // namespace

std::filesystem::path default_data_dir(std::optional<std::string_view> xdg_data_home,
                                       std::optional<std::string_view> home) {
  if (const auto xdg = absolute_path(xdg_data_home)) {
    return *xdg / "tavlomir";
  }
  // With XDG_DATA_HOME set to "data" and HOME to "/home/player", the first is skipped and the
  // result is /home/player/.local/share/tavlomir.
  if (const auto home_dir = absolute_path(home)) {
    return *home_dir / ".local" / "share" / "tavlomir";
  }
  throw StoreError("cannot find a place for the game's data: neither XDG_DATA_HOME nor HOME is set to an "
                   "absolute path");
}

std::filesystem::path default_data_dir() {
  return default_data_dir(variable("XDG_DATA_HOME"), variable("HOME"));
}

} // namespace tav
