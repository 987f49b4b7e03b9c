/*
 * Reads a level choice from words and, as a separate step, puts a choice into effect.
 * parse_level_choice() changes nothing and returns either the choice or a message saying what is
 * wrong with the words. choose_level() takes a finished choice, writes it to the store and the
 * statistics, and asks for the level scene last.
 */
#include "client/level_choice.hpp"

#include "content/scenes.hpp"
#include "game/menu/ui_manager_record.hpp"
#include "game/state/game_stats.hpp"
#include "game/state/settings_keys.hpp"

#include <charconv>

namespace tav::client {

namespace {
constexpr std::int32_t most_levels = 1000;
// A challenge gives 260 seconds per drop-off it asks for, as the menu's choice does.
constexpr float challenge_seconds_per_drop = 130.0F * 2.0F;

// The whole text has to be the number: "12x" fails because `end` stops at the x, an empty text or
// "+3" fails with an error, and 0 or 1001 fails the range.
std::optional<std::int32_t> level_number(const std::string& text) {
  std::int32_t n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc{} || end != text.data() + text.size() || n < 1 || n > most_levels) {
    return std::nullopt;
  }
  return n;
}
} // namespace

std::variant<LevelChoice, std::string> parse_level_choice(const std::vector<std::string>& words) {
  // The first word is read only when there is one; no words and an unknown mode share one message.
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

void choose_level(Process& process, const LevelChoice& choice) {
  Store& store = process.store();
  // Comes before the writes below, so the first-run settings cannot replace the choice.
  game::first_time_only(store);
  game::write(store, game::keys::main_mode, choice.mode);
  auto& stats = process.globals().get<game::game_stats_record>();
  if (choice.mode == game::GameMode::career) {
    game::write(store, game::keys::p_lvl_ca, choice.number);
  } else if (choice.mode == game::GameMode::challenge) {
    game::write(store, game::keys::p_lvl_ch, choice.number);
    stats.current_drops = 0;
    stats.total_drops = choice.number;
    // Challenge 3 asks for 3 drops and gives 3 * 260 = 780 seconds; the same figure goes to the UI
    // record, so both start equal.
    stats.time_left = static_cast<float>(choice.number) * challenge_seconds_per_drop;
    process.globals().get<game::ui_manager_record>().ttv = stats.time_left;
  }
  process.scenes().load(content::level_scene);
}

} // namespace tav::client
