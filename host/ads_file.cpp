#include "host/ads_file.hpp"

#include "game/ads/adInitialize.hpp"
#include "platform/log.hpp"

#include <fstream>
#include <string_view>
#include <system_error>

namespace tav::host {

namespace {
// Stripping \r as well lets files with Windows line ends read the same.
std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) {
    return {};
  }
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}
} // namespace

std::map<std::string, std::string, std::less<>> read_ads_file(const std::filesystem::path& file, Log& log) {
  // Far more than a file of ids needs; anything bigger is not one.
  constexpr std::uintmax_t largest_file = 64 * 1024;
  std::map<std::string, std::string, std::less<>> settings;
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    return settings;
  }
  if (std::filesystem::file_size(file, error) > largest_file || error) {
    log.warning(std::string(ads_file_name) + " is larger than 64 KiB; it is ignored");
    return settings;
  }
  std::ifstream in(file);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const std::string_view text = trimmed(line);
    if (text.empty() || text.front() == '#') {
      continue;
    }
    const auto equals = text.find('=');
    const std::string_view name = equals == std::string_view::npos ? text : trimmed(text.substr(0, equals));
    if (equals == std::string_view::npos || name.empty()) {
      // A mistyped line may well be an ad unit's id: only its number is told.
      log.warning(std::string(ads_file_name) + " line " + std::to_string(number) +
                  " is not 'name = value'; it is ignored");
      continue;
    }
    const std::string_view value = trimmed(text.substr(equals + 1));
    if (const auto problem = game::adInitialize::override_problem(name, value)) {
      // The name of a setting the game has is safe to say; an unknown one may be a misplaced id.
      const bool known = *problem != game::adInitialize::override_problem("", "");
      log.warning(std::string(ads_file_name) + " line " + std::to_string(number) +
                  (known ? ": " + std::string(name) + " " + std::string(*problem)
                         : " names no setting this game has") +
                  "; it is ignored");
      continue;
    }
    settings[std::string(name)] = std::string(value);
  }
  return settings;
}

} // namespace tav::host
