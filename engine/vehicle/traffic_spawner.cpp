/*
 * Adds the spawn chance to the hash of the state.
 */
#include "platform/hash.hpp"
#include "platform/vehicle.hpp"

namespace tav {

void TrafficSpawner::hash_state(StateHasher& hasher) const { hasher.add(spawn_chance); }

} // namespace tav
