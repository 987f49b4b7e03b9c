#pragma once
// The build indices of the scenes the game loads by number: the one home of
// these numbers (content/scenes.hpp gives the builders the same ones).

namespace tav::game::scene {

inline constexpr int opening = 0;
inline constexpr int menu = 1;
inline constexpr int level = 2; ///< a restart reloads it

} // namespace tav::game::scene
