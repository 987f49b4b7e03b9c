#pragma once
// Puts the vehicle chosen in the showroom into the level.

#include "platform/component.hpp"
#include "platform/handle.hpp"

#include <vector>

namespace tav::game {

class vehicle_spawner final : public ComponentOf<vehicle_spawner> {
public:
  std::vector<Ref<Object>> vehicles;     ///< inactive templates; the first is vehicle 1
  std::vector<Ref<Object>> spawn_points; ///< where each vehicle starts; the first is vehicle 1

  void on_create() override;

  static constexpr auto fields() {
    return std::tuple{field("vehicles", &vehicle_spawner::vehicles, FieldRole::config),
                      field("spawn_points", &vehicle_spawner::spawn_points, FieldRole::config)};
  }
};

} // namespace tav::game
