#pragma once
// The marks painted on the street and set over it, each within its mesh's box:
//   - a zebra crossing: white stripes across the road with the asphalt between;
//   - a stop's bay: the outline of where a vehicle must stand to be at the
//     stop, its front and back ends drawn heavier, on the lane;
//   - a stop's marker: a beacon high over the stop, seen down the street,
//     bobbing and turning slowly, drawn only while someone waits at its stop
//     (the object's parent).

#include "client/mesh_parts.hpp"

namespace tav::client {

void zebra_model(const MeshRenderer& renderer, ModelOutput out);
void stop_bay_model(const MeshRenderer& renderer, ModelOutput out);
void stop_marker_model(const Object& object, const MeshRenderer& renderer, float time, ModelOutput out);

/// Whether a passenger waits at `stop`: it is a "picker" (its map marker's
/// status, or the text of a countdown stand) and its volume is there.
[[nodiscard]] bool someone_waits(const Object& stop);

} // namespace tav::client
