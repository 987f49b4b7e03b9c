#pragma once
// Holding the player's vehicle (the object tagged "Player") still while a
// popup or a passenger walk is on: its body is made kinematic, and released
// it is dynamic again.

#include "platform/object.hpp"
#include "platform/physics.hpp"
#include "platform/world.hpp"

namespace tav::game {

inline void hold_player_vehicle(const World& world, bool held) {
  for (Object* vehicle : world.find_with_tag("Player")) {
    if (auto* body = vehicle->get<RigidBody>()) {
      body->set_kinematic(held);
    }
  }
}

} // namespace tav::game
