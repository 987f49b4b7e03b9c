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

enum class FailReason : std::uint8_t { none, broke, unhappy, time_up, count };

struct FailReasonRow {
  FailReason value;
  std::string_view name;   ///< as a script reads the field
  std::string_view words;  ///< as the player reads the panel
  std::string_view ledger; ///< as the level's ledger (and the balance report) keeps it
};

inline constexpr auto fail_reasons = std::to_array<FailReasonRow>({
    {FailReason::none, "none", "", ""},
    {FailReason::broke, "broke", "Your earnings fell below $ 0", "earnings below 0"},
    {FailReason::unhappy, "unhappy", "Your passenger was too unhappy", "passengers unhappy"},
    {FailReason::time_up, "time_up", "Time is up", "out of time"},
});

[[nodiscard]] constexpr std::string_view fail_words(FailReason reason) {
  return fail_reasons[static_cast<std::size_t>(reason)].words;
}

[[nodiscard]] constexpr std::string_view fail_ledger_words(FailReason reason) {
  return fail_reasons[static_cast<std::size_t>(reason)].ledger;
}

} // namespace tav::game

namespace tav {
template <> struct EnumNames<game::FailReason> {
  static constexpr auto names = names_of<game::fail_reasons>();
};
} // namespace tav
