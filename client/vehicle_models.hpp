#pragma once
// The vehicles: the three-wheeled taxis (one front wheel under the
// nose, two rear wheels under the passengers' bench, a cab with windscreen,
// headlight and tail lights, told apart by their roofs and liveries) and the
// town's four-wheeled cars and vans. Each stands in its mesh's box, its
// wheels on the box's floor, facing +z; its headlights light the road ahead
// after dark.

#include "client/mesh_parts.hpp"

namespace tav::client {

/// True for the models this file draws.
[[nodiscard]] bool is_vehicle_model(Model model);

void vehicle_model(const MeshRenderer& renderer, ModelOutput out);

} // namespace tav::client
