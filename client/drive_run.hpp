#pragma once
// --drive FILE: a recorded drive (client/recorded_drive.hpp) played in the
// window from the level's first frame, frame after frame at the fixed frame
// time and as fast as the machine runs them, until a result panel shows or
// the drive has been over for a while; then one JSON line says how it ended.

#include "client/client_frames.hpp"
#include "client/recorded_drive.hpp"
#include "host/stop_signals.hpp"
#include "platform/process.hpp"

#include <iosfwd>

namespace tav::client {

/// Plays `drive`; exit_passed when the level-complete panel shows, exit_failed otherwise.
int play_drive(const RecordedDrive& drive, Process& process, ClientFrames& frames, host::StopSignals& signals,
               std::ostream& out);

} // namespace tav::client
