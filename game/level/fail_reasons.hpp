#pragma once
// Why a level failed, in the one line the level-failed panel says it with.
// The failure test and the challenge clock name the rule that failed; the
// panel reads the words from here.

#include "platform/fields.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tav::game {

enum class FailReason : std::uint8_t { none, broke, unhappy, time_up };

struct FailReasonRow {
  std::string_view name;   ///< as a script reads the field
  std::string_view words;  ///< as the player reads the panel
  std::string_view ledger; ///< as the level's ledger (and the balance report) keeps it
};

inline constexpr std::array<FailReasonRow, 4> fail_reasons{{
    {"none", "", ""},
    {"broke", "Your earnings fell below $ 0", "earnings below 0"},
    {"unhappy", "Your passenger was too unhappy", "passengers unhappy"},
    {"time_up", "Time is up", "out of time"},
}};

[[nodiscard]] constexpr std::string_view fail_words(FailReason reason) {
  return fail_reasons[static_cast<std::size_t>(reason)].words;
}

[[nodiscard]] constexpr std::string_view fail_ledger_words(FailReason reason) {
  return fail_reasons[static_cast<std::size_t>(reason)].ledger;
}

} // namespace tav::game

namespace tav {
template <> struct EnumNames<game::FailReason> {
  static constexpr std::array<std::string_view, game::fail_reasons.size()> names{
      game::fail_reasons[0].name, game::fail_reasons[1].name, game::fail_reasons[2].name,
      game::fail_reasons[3].name};
};
} // namespace tav
