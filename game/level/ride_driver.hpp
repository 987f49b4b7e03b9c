#pragma once
// The game's driver of whole levels (platform/ride_driver.hpp): a player who
// always takes the nearest passenger and the nearest destination, drives
// with the autopilot, pays a fine at once and refuels when the tank runs
// low. It plays by the same rules a player does; it only decides and
// presses what a player would.

#include "game/common/found.hpp"
#include "platform/handle.hpp"
#include "platform/ride_driver.hpp"
#include "platform/traffic.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tav {
class DrivingControls;
class RoadNetwork;
class TrafficSpawner;
class VehicleController;
} // namespace tav

namespace tav::game {

class warning_manager;

class ride_driver final : public RideDriver {
public:
  std::string choose(Process& process, std::string_view mode, std::int32_t number) override;
  void take_over() override;
  void before_frame(Process& process) override;
  void after_frame(Process& process, std::vector<RideEvent>& events) override;
  [[nodiscard]] bool finished() const override { return finished_; }
  [[nodiscard]] RideEvent summary(Process& process) const override;

private:
  enum class Phase : std::uint8_t { choosing, driving, waiting, backing };
  /// What the counters showed after the last frame.
  struct Seen {
    std::int32_t aboard = 0;
    std::int32_t drops = 0;
    std::int32_t earned = 0;
    std::int32_t dents = 0;
  };

  // The steps of before_frame, in their order.
  void start(Process& process);
  void answer_warnings(Process& process, const VehicleController& taxi);
  void pick_stop(Process& process);
  void drive_to_stop(Process& process, VehicleController& taxi);
  void back_off(Process& process, VehicleController& taxi);
  void wait_at_stop(Process& process, VehicleController& taxi);

  void note(Process& process, std::string_view kind);
  void tow(Process& process, VehicleController& taxi);
  [[nodiscard]] Seen look(Process& process);
  VehicleController* player_taxi(const World& world);
  bool countdown_stops(const World& world);

  // What the driver asks for every frame, found once per scene.
  Found<VehicleController> taxi_;
  Found<RoadNetwork> roads_;
  Found<TrafficSpawner> traffic_;
  Found<warning_manager> warnings_;
  Found<DrivingControls> controls_;
  bool countdown_ = false;
  bool countdown_known_ = false;
  ObjectId countdown_scene_; ///< the road network the answer was found with

  Phase phase_ = Phase::choosing;
  Ref<Object> stop_;                 ///< the stop driven to
  std::string stop_status_;          ///< its status when the taxi got there
  Ref<Object> skip_;                 ///< a stop that did not answer the last visit
  std::unique_ptr<Autopilot> pilot_; ///< kept over a ride, replanned for each stop
  Route route_;                      ///< the last drive planned, its storage kept for the next
  RouteSearch search_;
  double waited_ = 0.0;   ///< s at the stop
  std::int32_t lost_ = 0; ///< routes given up on in a row
  std::uint64_t start_frame_ = 0;
  double start_time_ = 0.0;
  bool started_ = false;
  bool finished_ = false;
  std::string result_;
  Seen seen_;
  std::int32_t boardings_ = 0;
  std::int32_t deliveries_ = 0;
  std::vector<RideEvent> pending_; ///< what before_frame did, told after the frame
};

} // namespace tav::game
