#pragma once
// The headless host: starts the game, then feeds it a script, one frame
// after another as fast as they run. apps/tavlomir-sim/main.cpp only parses
// options and calls in here, so everything the program does can be tested
// in-process.

#include "host/line_source.hpp"
#include "host/startup.hpp"
#include "platform/world.hpp"

#include <iosfwd>
#include <string>

namespace tav::host {

/// Runs the script read from `in`: answers on `out`, then the expectation
/// summary; messages on `err`. `interactive` (a terminal) adds a short help,
/// a prompt and an automatic `start`. Returns an ExitStatus.
int run_script(const HostOptions& options, std::istream& in, std::ostream& out, std::ostream& err,
               bool interactive);
/// The same from any line source. A stop signal the source reports ends the
/// run between two commands: the summary, the last save, then
/// exit_by_signal + the signal. Interactive runs save after every command
/// that left writes pending, so a player's presses never wait for a frame.
int run_script(const HostOptions& options, LineSource& lines, std::ostream& out, std::ostream& err,
               bool interactive);

/// Builds scene `index` in a fresh process on a memory store, runs its first
/// frame and prints its object tree. Returns an ExitStatus.
int describe_scene(const HostOptions& options, int index, std::ostream& out, std::ostream& err);

/// The object tree as indented text: names, "(inactive)", component types and label text.
[[nodiscard]] std::string describe_world(const World& world);

} // namespace tav::host
