#pragma once
// The video-ad service, simulated: once initialised it keeps one video of
// its default placement loading or ready, shows it on any placement and
// reports how it ended to the show's result callback.

#include "engine/ads/simulated_network.hpp"

namespace tav::engine {

class SimulatedVideoService final : public VideoAdService, public SimulatedNetwork {
public:
  /// The placement whose videos pay a reward.
  static constexpr std::string_view rewarded_placement = "rewardedVideo";

  explicit SimulatedVideoService(AdCore& core);

  [[nodiscard]] bool is_initialized() const override { return initialized_; }
  void initialize(const SecretText& game_id, bool test_mode) override;
  [[nodiscard]] bool is_ready() const override;
  void show(std::string_view placement, ResultCallback on_result) override;

  [[nodiscard]] NetworkBook& book() override { return book_; }
  [[nodiscard]] const NetworkBook& book() const override { return book_; }
  void complete_loads() override;
  [[nodiscard]] std::vector<AdView> views() const override { return {video_.view}; }
  [[nodiscard]] bool started() const override { return initialized_; }

private:
  AdCore* core_;
  NetworkBook book_;
  bool initialized_ = false;
  AdSlot video_;
};

} // namespace tav::engine
