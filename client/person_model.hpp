#pragma once
// A person: legs, a body, arms and a head, standing on the floor of its
// mesh's box. While its "walk" clip plays (or its animator's "walk" is on)
// the legs and arms swing, one step a clip's length; a rider sits, leaning
// into the turn its animator's "turn" says.

#include "client/mesh_parts.hpp"

namespace tav::client {

void person_model(const Object& object, const MeshRenderer& renderer, float time, ModelOutput out);

} // namespace tav::client
