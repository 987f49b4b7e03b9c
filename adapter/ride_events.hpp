#pragma once
// A ride driver's event as a line: "ok", "event", the level's "frame" and
// "time", then its texts and numbers by name (whole numbers as integers).

#include "platform/ride_driver.hpp"
#include "sim/json.hpp"

namespace tav::sim {

[[nodiscard]] json ride_event_json(const RideEvent& event);

} // namespace tav::sim
