#pragma once
// `tavlomir-sim --autopilot`: the game played by the autopilot from a fresh
// start, one JSON line per event and the summary last.

#include "adapter/autopilot.hpp"
#include "host/startup.hpp"

#include <iosfwd>

namespace tav::host {

/// Plays `options.autopilot` (which must be set) on the chosen store, the
/// levels with `ride` or else the game's own ride driver.
/// Returns exit_passed when the plan was played to its end, exit_failed when
/// the autopilot got stuck (the summary says where), or a start-up status.
int run_autopilot(const HostOptions& options, std::ostream& out, std::ostream& err,
                  RideDriver* ride = nullptr);

} // namespace tav::host
