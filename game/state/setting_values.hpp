#pragma once
// The stored settings that hold one of a few texts. Each is an enum whose
// values follow the order of its stored texts, so a reader compares enums and
// never spells a text, and a text outside the list reads as no value at all.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

namespace tav::game {

/// "main_mode".
enum class GameMode : std::uint8_t { free, career, challenge };
/// "sound" and "music".
enum class Switch : std::uint8_t { on, off };
/// "controls": on-screen arrow buttons or tilting the device.
enum class Steering : std::uint8_t { arrows, tilt };
/// "status 1" to "status 5": whether the player owns the vehicle.
enum class Ownership : std::uint8_t { unlock, lock };
/// "minimap": north up, or turned with the taxi so its heading points up.
enum class MapTurn : std::uint8_t { north, heading };

/// The stored texts of enum E, in the order of its values.
template <class E> struct StoredNames;
template <> struct StoredNames<GameMode> {
  static constexpr std::array<std::string_view, 3> names{"free", "career", "challenge"};
};
template <> struct StoredNames<Switch> {
  static constexpr std::array<std::string_view, 2> names{"on", "off"};
};
template <> struct StoredNames<Steering> {
  static constexpr std::array<std::string_view, 2> names{"arrows", "tilt"};
};
template <> struct StoredNames<Ownership> {
  static constexpr std::array<std::string_view, 2> names{"unlock", "lock"};
};
template <> struct StoredNames<MapTurn> {
  static constexpr std::array<std::string_view, 2> names{"north", "heading"};
};

template <class E>
concept StoredEnum = std::is_enum_v<E> && requires {
  StoredNames<E>::names;
};

/// The stored text of `value`.
template <StoredEnum E> [[nodiscard]] constexpr std::string_view stored_name(E value) {
  return StoredNames<E>::names[static_cast<std::size_t>(value)];
}

/// The value whose stored text is `text`; nullopt for any other text, "" included.
template <StoredEnum E> [[nodiscard]] constexpr std::optional<E> parse_stored(std::string_view text) {
  const auto& names = StoredNames<E>::names;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == text) {
      return static_cast<E>(i);
    }
  }
  return std::nullopt;
}

} // namespace tav::game
