#pragma once
// The game's content: its process-wide records and its three scenes.

namespace tav {
class Process;
}

namespace tav::content {

/// Registers the records and the scenes 0 "opening", 1 "menu" and 2 "level".
/// Loads nothing: the host chooses the first scene.
void install(Process& process);

} // namespace tav::content
