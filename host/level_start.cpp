/*
 * Parsing touches no process and yields either a choice or the message to show; start_level then
 * hands that choice to the game's own level start.
 */
#include "host/level_start.hpp"

#include "game/menu/level_choice.hpp"

#include <charconv>
#include <optional>
#include <sstream>

namespace tav::host {

namespace {
constexpr std::int32_t most_levels = 1000;

std::optional<std::int32_t> level_number(const std::string& text) {
  std::int32_t n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The end check refuses trailing text: "12x" reads as 12 but stops at the x. A number too big
  // for 32 bits fails through error, before the range test.
  if (error != std::errc{} || end != text.data() + text.size() || n < 1 || n > most_levels) {
    return std::nullopt;
  }
  return n;
}
} // namespace

std::variant<LevelChoice, std::string> parse_level_choice(const std::vector<std::string>& given) {
  // `--level "challenge 1"` (one argument, as --help shows it) and
  // `--level challenge 1` name the same level: every argument's words count.
  std::vector<std::string> words;
  for (const std::string& argument : given) {
    std::istringstream split(argument);
    for (std::string word; split >> word;) {
      words.push_back(word);
    }
  }
  // An empty list counts as an unknown mode, so words[0] is read only when it exists.
  const auto mode = words.empty() ? std::nullopt : game::parse_stored<game::GameMode>(words[0]);
  if (!mode) {
    return std::string("--level takes free, career N or challenge N");
  }
  if (*mode == game::GameMode::free) {
    if (words.size() != 1) {
      return std::string("--level free takes no level number");
    }
    return LevelChoice{};
  }
  if (words.size() != 2) {
    return "--level " + words[0] + " needs a level number";
  }
  const auto number = level_number(words[1]);
  if (!number) {
    return "--level " + words[0] + ": the level number is 1 to " + std::to_string(most_levels) + ", not '" +
           words[1] + "'";
  }
  return LevelChoice{*mode, *number};
}

// Takes the number as given: the limit of 1 to 1000 is applied in parse_level_choice.
bool start_level(Process& process, const LevelChoice& choice) {
  return game::start_level(process, choice.mode, choice.number);
}

} // namespace tav::host
