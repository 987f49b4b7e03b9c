#pragma once
// What the autopilot tells about a run, one JSON object an event. The watch
// looks at the game after every frame (and after every press) for what the
// menu side brings: a new scene, a purchase, a rank up. It reads only what
// scripts read (the scene, the store), through the game's own table of
// stored keys and its vehicle catalogue. The ride's own events (boarding, delivery, damage, result ...) come
// from the ride driver and go out through the same `report`, which stamps
// every event with the frame and the game time and keeps the tally.

#include "game/vehicle/vehicle_catalogue.hpp"
#include "platform/process.hpp"
#include "sim/frame_driver.hpp"
#include "sim/json.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace tav::sim {

class AutopilotWatch {
public:
  using Emit = std::function<void(const json& event)>;

  AutopilotWatch(Process& process, Emit emit);

  /// Compares the game with the last look and reports what changed.
  void look();
  /// Stamps an event with `frame` and `game_time`, counts it and sends it out.
  void report(json event);

  struct Tally {
    int won = 0;
    int lost = 0;
    int replays = 0;
    int boardings = 0;
    int deliveries = 0;
    int purchases = 0;
    int rank_ups = 0;
  };
  [[nodiscard]] const Tally& tally() const { return tally_; }

private:
  struct Progress {
    std::int32_t rank = 0;
    std::array<bool, game::vehicle_catalogue.size()> owned{};
  };

  [[nodiscard]] Progress progress_now() const;
  void look_at_progress();

  Process& process_;
  Emit emit_;
  std::string scene_;
  Progress progress_;
  Tally tally_;
};

/// Runs each frame through `inner`, then lets the watch look.
class WatchedFrames final : public FrameDriver {
public:
  WatchedFrames(FrameDriver& inner, AutopilotWatch& watch) : inner_(inner), watch_(watch) {}
  void run_frame(Process& process) override {
    inner_.run_frame(process);
    watch_.look();
  }

private:
  FrameDriver& inner_;
  AutopilotWatch& watch_;
};

} // namespace tav::sim
