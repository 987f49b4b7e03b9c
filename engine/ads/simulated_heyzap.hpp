#pragma once
// Heyzap, simulated: one fetched interstitial at a time, and a test suite
// that only notes it was opened.

#include "engine/ads/simulated_network.hpp"

namespace tav::engine {

class SimulatedHeyzap final : public HeyzapSdk, public SimulatedNetwork {
public:
  explicit SimulatedHeyzap(AdCore& core);

  void start(const SecretText& publisher_id) override;
  void fetch_interstitial() override;
  void show_interstitial() override;
  [[nodiscard]] bool interstitial_available() const override;
  void show_test_suite() override;

  [[nodiscard]] NetworkBook& book() override { return book_; }
  [[nodiscard]] const NetworkBook& book() const override { return book_; }
  void complete_loads() override;
  [[nodiscard]] std::vector<AdView> views() const override { return {interstitial_.view}; }
  [[nodiscard]] bool started() const override { return started_; }

private:
  AdCore* core_;
  NetworkBook book_;
  bool started_ = false;
  AdSlot interstitial_;
};

} // namespace tav::engine
