#pragma once
// The build indices of the scenes the game loads by number.

namespace tav::game::scene {

inline constexpr int opening = 0;
inline constexpr int menu = 1;
inline constexpr int level = 2; ///< a restart reloads it

} // namespace tav::game::scene
