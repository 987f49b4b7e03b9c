#pragma once
// Sets how dense the level's traffic is before the traffic first spawns.

#include "platform/component.hpp"

namespace tav::game {

class traffic_density final : public ComponentOf<traffic_density> {
public:
  void on_create() override;
};

} // namespace tav::game
