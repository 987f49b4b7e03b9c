#pragma once
// The game's content: its process-wide records and its three scenes.

#include <cstdint>

namespace tav {
class Process;
}

namespace tav::content {

/// How the level's passenger stops work: timed detectors (the game's own
/// levels) or countdown stops with their stop manager.
enum class StopKind : std::uint8_t { timed, countdown };

/// Choices about the level's content that are not the player's: the
/// simulator's `--stops`, and the size of the town for the benchmarks.
struct ContentOptions {
  StopKind stops = StopKind::timed;
  std::int32_t stop_count = 12; ///< the town grows with it
  std::int32_t max_cars = 0;    ///< 0: as many as the traffic nodes spawn
  float car_spacing = 40.0F;    ///< m between traffic nodes along a lane
};

/// Registers the records and the scenes 0 "opening", 1 "menu" and 2 "level".
/// Loads nothing: the host chooses the first scene.
void install(Process& process, ContentOptions options = {});

} // namespace tav::content
