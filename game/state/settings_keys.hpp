#pragma once
// Every key of the stored settings in one table: its kind, the value the first
// run writes and what it means. The rows are in the order the first run writes
// them; "onces" is the last row written, so a first run cut short before it
// simply writes the whole list again on the next start.

#include "platform/store.hpp"

#include <array>
#include <cstdint>
#include <string_view>
#include <variant>

namespace tav::game {

/// A first-run value; std::monostate for a key the first run leaves alone.
using FirstRunValue = std::variant<std::monostate, std::int32_t, float, std::string_view>;
inline constexpr FirstRunValue no_first_run{};

struct SettingKey {
  std::string_view key;
  ValueKind kind;
  FirstRunValue first_run;
  std::string_view comment;
};

// clang-format off
inline constexpr std::array setting_keys{
  //         key               kind                first run      comment
  SettingKey{"player_cash",    ValueKind::integer, 100,           "game cash in whole dollars; fines, refuels and purchases may take it below 0"},
  SettingKey{"player_stars",   ValueKind::integer, 0,             "career stars earned so far; only grows"},
  SettingKey{"player_license", ValueKind::integer, 1,             "driver rank, 1 \"Newbie\" to 14 \"Expert\" (level/driver_ranks.hpp)"},
  SettingKey{"player_auto",    ValueKind::integer, 1,             "selected vehicle, 1 to 5"},
  SettingKey{"status 1",       ValueKind::text,    "unlock",      "vehicle 1 owned (\"unlock\") or not (\"lock\"); anything else is not owned"},
  SettingKey{"status 2",       ValueKind::text,    "lock",        "vehicle 2 owned or not, as \"status 1\""},
  SettingKey{"status 3",       ValueKind::text,    "lock",        "vehicle 3 owned or not, as \"status 1\""},
  SettingKey{"status 4",       ValueKind::text,    "lock",        "vehicle 4 owned or not, as \"status 1\""},
  SettingKey{"status 5",       ValueKind::text,    "lock",        "vehicle 5 owned or not, as \"status 1\""},
  SettingKey{"main_mode",      ValueKind::text,    "free",        "game mode: \"free\", \"career\" or \"challenge\""},
  SettingKey{"mode",           ValueKind::integer, 1,             "free-ride time of day: 1 day, 2 evening, 3 night"},
  SettingKey{"weather",        ValueKind::integer, 1,             "free-ride weather: 1 normal, 2 rain, 3 snow, 4 fog"},
  SettingKey{"t_intensity",    ValueKind::real,    0.5F,          "free-ride traffic: chance 0 to 1 that a traffic node spawns a vehicle"},
  SettingKey{"sound",          ValueKind::text,    "on",          "\"on\" or \"off\": all game audio at full volume or silent"},
  SettingKey{"music",          ValueKind::text,    "on",          "\"on\" or \"off\": the menu's background music"},
  SettingKey{"controls",       ValueKind::text,    "arrows",      "steering: \"arrows\" (on-screen buttons) or \"tilt\""},
  SettingKey{"career_level",   ValueKind::integer, 1,             "newest unlocked career level, from 1"},
  SettingKey{"p_lvl_ca",       ValueKind::integer, 1,             "career level being played, from 1"},
  SettingKey{"p_lvl_ch",       ValueKind::integer, 1,             "challenge level being played, from 1"},
  SettingKey{"onces",          ValueKind::text,    "false",       "empty until the first run has written every row above; only emptiness counts"},
  SettingKey{"mmmm",           ValueKind::text,    no_first_run,  "\"true\": the menu next opens the level selection of main_mode"},
  SettingKey{"rating-stars",   ValueKind::integer, no_first_run,  "stars given in the rating dialog; 0 while none"},
};
// clang-format on

/// The row of `key`, or nullptr for a key the game does not store.
[[nodiscard]] constexpr const SettingKey* find_setting(std::string_view key) {
  for (const SettingKey& row : setting_keys) {
    if (row.key == key) {
      return &row;
    }
  }
  return nullptr;
}

/// Whether the game stores `key`.
[[nodiscard]] constexpr bool is_setting(std::string_view key) {
  for (const SettingKey& row : setting_keys) {
    if (row.key == key) {
      return true;
    }
  }
  return false;
}

/// A key checked against the table at compile time, so a misspelt key is a
/// build error instead of a silent read of 0 or "".
consteval std::string_view stored_key(std::string_view key) {
  if (!is_setting(key)) {
    throw "not a stored key";
  }
  return key;
}

namespace detail {
constexpr bool first_run_fits_kind(const SettingKey& row) {
  switch (row.first_run.index()) {
  case 0:
    return true;
  case 1:
    return row.kind == ValueKind::integer;
  case 2:
    return row.kind == ValueKind::real;
  default:
    return row.kind == ValueKind::text;
  }
}

constexpr bool table_is_sound() {
  std::string_view last_written;
  for (std::size_t i = 0; i < setting_keys.size(); ++i) {
    const SettingKey& row = setting_keys[i];
    if (!first_run_fits_kind(row)) {
      return false;
    }
    for (std::size_t j = i + 1; j < setting_keys.size(); ++j) {
      if (setting_keys[j].key == row.key) {
        return false;
      }
    }
    if (row.first_run.index() != 0) {
      last_written = row.key;
    }
  }
  return last_written == "onces";
}
} // namespace detail

static_assert(detail::table_is_sound(),
              "every key once, first-run values of the key's kind, and \"onces\" written last");

/// The first-run routine of the menu: writes every first-run value, in table
/// order, unless "onces" says a first run has already completed.
void first_time_only(Store& store);

} // namespace tav::game
