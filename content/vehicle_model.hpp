#pragma once
// A vehicle of the catalogue as the window draws it: its model and its body,
// livery and roof materials, the same on the showroom's turntable as in a level.

#include "game/vehicle/vehicle_catalogue.hpp"
#include "platform/render.hpp"

#include <string>

namespace tav::content {

/// Gives `mesh` the look of `look`; the materials are named after `owner`, as "body_<owner>".
void give_vehicle_look(MeshRenderer& mesh, const game::VehicleLook& look, const std::string& owner);

} // namespace tav::content
