#pragma once
// Every key of the stored settings in one table: its kind, the value the first
// run writes and what it means. The rows are in the order the first run writes
// them; "onces" is the last row written, so a first run cut short before it
// simply writes the whole list again on the next start.
//
// The game reads and writes a key only through its typed constant in `keys`,
// checked against the table when it compiles: a misspelt key, or a text key
// read as a number, is a build error instead of a silent read of 0 or "".
//
// [SECTION] the table
// [SECTION] typed keys
// [SECTION] reading and writing
// [SECTION] the first run

#include "game/state/setting_values.hpp"
#include "platform/store.hpp"

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace tav::game {

// [SECTION] the table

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
  SettingKey{"player_auto",    ValueKind::integer, 1,             "selected vehicle, its catalogue number from 1"},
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
  SettingKey{"minimap",        ValueKind::text,    no_first_run,  "\"north\" or \"heading\": the level's map north up or turned with the taxi; missing reads north"},
  SettingKey{"mmmm",           ValueKind::text,    no_first_run,  "\"true\": the menu next opens the level selection of main_mode"},
  SettingKey{"rating-stars",   ValueKind::integer, no_first_run,  "stars given in the rating dialog; 0 while none"},
};
// clang-format on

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

// [SECTION] typed keys

namespace detail {
template <class T> consteval ValueKind kind_for() {
  if constexpr (std::same_as<T, std::int32_t>) {
    return ValueKind::integer;
  } else if constexpr (std::same_as<T, float>) {
    return ValueKind::real;
  } else {
    static_assert(std::same_as<T, std::string> || StoredEnum<T>, "a setting reads as int32, float or text");
    return ValueKind::text;
  }
}

// Works with the row's index: GCC cannot compare the address of a table row
// with nullptr while it compiles.
template <class T> consteval const SettingKey* checked_row(std::string_view key) {
  std::size_t index = 0;
  while (index < setting_keys.size() && setting_keys[index].key != key) {
    ++index;
  }
  if (index == setting_keys.size()) {
    throw "not a stored key";
  }
  const SettingKey& row = setting_keys[index];
  if (row.kind != kind_for<T>()) {
    throw "the stored key holds another kind";
  }
  if constexpr (StoredEnum<T>) {
    if (row.first_run.index() == 3 && !parse_stored<T>(std::get<std::string_view>(row.first_run))) {
      throw "the first-run text is not one of the listed values";
    }
  }
  return &setting_keys[index];
}
} // namespace detail

/// A row of the table, typed by what reading it gives: std::int32_t, float,
/// std::string, or a StoredEnum for a text with listed values.
template <class T> class Setting {
public:
  /// Only for a key of the table with a kind that fits T: anything else does
  /// not compile.
  consteval explicit Setting(std::string_view key) : row_(detail::checked_row<T>(key)) {}

  [[nodiscard]] constexpr std::string_view name() const { return row_->key; }
  [[nodiscard]] constexpr const SettingKey& row() const { return *row_; }

private:
  const SettingKey* row_;
};

namespace keys {
inline constexpr Setting<std::int32_t> player_cash{"player_cash"};
inline constexpr Setting<std::int32_t> player_stars{"player_stars"};
inline constexpr Setting<std::int32_t> player_license{"player_license"};
inline constexpr Setting<std::int32_t> player_auto{"player_auto"};
inline constexpr Setting<Ownership> status_1{"status 1"};
inline constexpr Setting<Ownership> status_2{"status 2"};
inline constexpr Setting<Ownership> status_3{"status 3"};
inline constexpr Setting<Ownership> status_4{"status 4"};
inline constexpr Setting<Ownership> status_5{"status 5"};
inline constexpr Setting<GameMode> main_mode{"main_mode"};
inline constexpr Setting<std::int32_t> mode{"mode"};
inline constexpr Setting<std::int32_t> weather{"weather"};
inline constexpr Setting<float> t_intensity{"t_intensity"};
inline constexpr Setting<Switch> sound{"sound"};
inline constexpr Setting<Switch> music{"music"};
inline constexpr Setting<Steering> controls{"controls"};
inline constexpr Setting<std::int32_t> career_level{"career_level"};
inline constexpr Setting<std::int32_t> p_lvl_ca{"p_lvl_ca"};
inline constexpr Setting<std::int32_t> p_lvl_ch{"p_lvl_ch"};
inline constexpr Setting<std::string> onces{"onces"};
inline constexpr Setting<MapTurn> minimap{"minimap"};
inline constexpr Setting<std::string> mmmm{"mmmm"};
inline constexpr Setting<std::int32_t> rating_stars{"rating-stars"};
} // namespace keys

// [SECTION] reading and writing

/// The stored value, or 0, 0.0 or "" while the key is missing or holds another kind.
[[nodiscard]] std::int32_t read(const Store& store, Setting<std::int32_t> key);
[[nodiscard]] float read(const Store& store, Setting<float> key);
[[nodiscard]] std::string read(const Store& store, Setting<std::string> key);

/// The stored text without a copy; "" while the key is missing or holds another kind.
[[nodiscard]] std::string_view stored_text(const Store& store, std::string_view key);

/// The listed value the key holds; nullopt while it is missing or holds any
/// other text. Allocates nothing, so a per-frame read costs one lookup.
template <StoredEnum E> [[nodiscard]] std::optional<E> read(const Store& store, Setting<E> key) {
  return parse_stored<E>(stored_text(store, key.name()));
}

void write(Store& store, Setting<std::int32_t> key, std::int32_t value);
/// Adds `amount` to the stored integer (a read, then a write), stopping at the
/// int32 bounds: a stored 2147483647 plus a fare stays 2147483647.
void add(Store& store, Setting<std::int32_t> key, std::int64_t amount);
void write(Store& store, Setting<float> key, float value);
void write(Store& store, Setting<std::string> key, std::string value);
template <StoredEnum E> void write(Store& store, Setting<E> key, E value) {
  store.set_string(key.name(), std::string(stored_name(value)));
}

// [SECTION] the first run

/// The value the first run writes for `row`, or nullopt for a row it leaves alone.
[[nodiscard]] std::optional<StoredValue> first_run_value(const SettingKey& row);

/// What the first run needs of a store: Store itself, or a wrapper that
/// watches the writes.
template <class S>
concept FirstRunStore = requires(S& store, std::string_view key, StoredValue value) {
  { store.get_string(key) } -> std::same_as<std::string>;
  store.set(key, std::move(value));
};

/// The first-run routine of the menu: writes every first-run value, in table
/// order, unless "onces" says a first run has already completed.
template <FirstRunStore S> void first_time_only(S& store) {
  if (!store.get_string(keys::onces.name()).empty()) {
    return;
  }
  for (const SettingKey& row : setting_keys) {
    if (std::optional<StoredValue> value = first_run_value(row)) {
      store.set(row.key, std::move(*value));
    }
  }
}

} // namespace tav::game
