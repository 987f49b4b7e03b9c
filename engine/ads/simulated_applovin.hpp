#pragma once
// AppLovin, simulated: a preloaded interstitial and a rewarded video on the
// default zone. It reports by event texts, handed to `send` at delivery.

#include "engine/ads/simulated_network.hpp"

#include <functional>
#include <string>

namespace tav::engine {

class SimulatedAppLovin final : public AppLovinSdk, public SimulatedNetwork {
public:
  using Sender = std::function<void(const std::string&)>;
  SimulatedAppLovin(AdCore& core, Sender send);

  void set_sdk_key(const SecretText& key) override;
  void initialize_sdk() override;
  void preload_interstitial() override;
  [[nodiscard]] bool has_preloaded_interstitial() const override;
  void show_interstitial() override;
  void load_rewarded() override;
  [[nodiscard]] bool rewarded_ready() const override;
  void show_rewarded() override;

  [[nodiscard]] NetworkBook& book() override { return book_; }
  [[nodiscard]] const NetworkBook& book() const override { return book_; }
  void complete_loads() override;
  [[nodiscard]] std::vector<AdView> views() const override { return {interstitial_.view, rewarded_.view}; }
  [[nodiscard]] bool started() const override { return started_; }

private:
  void send_later(std::string text);
  bool end(AdSlot& slot, AdEnding ending);

  AdCore* core_;
  NetworkBook book_;
  Sender send_;
  bool started_ = false;
  AdSlot interstitial_;
  AdSlot rewarded_;
};

} // namespace tav::engine
