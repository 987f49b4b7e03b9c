#pragma once
// How a level is won and lost, in the two lines the menu's help page and the
// window's controls overlay both show.

#include <array>
#include <string_view>

namespace tav::content {

inline constexpr std::array<std::string_view, 2> level_rules_words{
    "Win: earn the level's stars (career) or make its drops in time (challenge).",
    "Lose: earnings below $ 0, a passenger too unhappy, or the clock at 0.",
};

} // namespace tav::content
