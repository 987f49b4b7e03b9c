#pragma once
// What the autopilot tells about a run: it looks at the game after every
// frame (and after every press) and turns what changed into events, one JSON
// object each: a new scene, a boarding, a delivery with its fare, a dent in
// the passengers' comfort, a level's result, a purchase, a rank up. It reads
// only what scripts read (the scene, records by name, the store, objects by
// path), so it needs nothing of the game's code and sees the same game
// whoever drives it.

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

  /// What the next result belongs to (the mode and level last chosen).
  void set_choice(json choice) { choice_ = std::move(choice); }
  /// Compares the game with the last look and reports what changed.
  void look();
  /// Reports an event of the autopilot's own (a choice), stamped like the others.
  void report(json event);

  struct Tally {
    int won = 0;
    int lost = 0;
    int boardings = 0;
    int deliveries = 0;
    int purchases = 0;
    int rank_ups = 0;
  };
  [[nodiscard]] const Tally& tally() const { return tally_; }

private:
  static constexpr int vehicles = 5;
  struct Ride {
    std::int32_t on_board = 0;
    std::int32_t drops = 0;
    std::int32_t earning = 0;
    float comfort = 1.0F;
    bool complete = false;
    bool failed = false;
  };
  struct Progress {
    std::int32_t rank = 0;
    std::array<bool, vehicles> owned{};
  };

  [[nodiscard]] Ride ride_now();
  [[nodiscard]] Progress progress_now() const;
  void look_at_ride();
  void look_at_progress();

  Process& process_;
  Emit emit_;
  json choice_;
  std::string scene_;
  bool in_level_ = false;
  Ride ride_;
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
