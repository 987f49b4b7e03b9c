#pragma once
// The scenes the menu and its loading screens load, by build index.

namespace tav::game::scene_number {

inline constexpr int level = 2;

} // namespace tav::game::scene_number
