/*
 * Declares three scene builders that take the Process by reference, and aliases the game's scene
 * numbers so that content code shares one definition with the game.
 */
#pragma once
// The scene builders, one per scene.

#include "game/common/scene_numbers.hpp"

namespace tav {
class Process;
}

namespace tav::content {

struct ContentOptions;

inline constexpr int opening_scene = game::scene::opening;
inline constexpr int menu_scene = game::scene::menu;
inline constexpr int level_scene = game::scene::level;

void build_opening(Process& process);
void build_menu(Process& process);
void build_level(Process& process, const ContentOptions& options);

} // namespace tav::content
