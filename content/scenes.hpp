#pragma once
// The scene builders, one per scene.

namespace tav {
class Process;
}

namespace tav::content {

struct ContentOptions;

inline constexpr int opening_scene = 0;
inline constexpr int menu_scene = 1;
inline constexpr int level_scene = 2;

void build_opening(Process& process);
void build_menu(Process& process);
void build_level(Process& process, const ContentOptions& options);

} // namespace tav::content
