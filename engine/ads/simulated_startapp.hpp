#pragma once
// StartApp, simulated: one ad loaded in rewarded-video mode at a time, shown
// with a display listener, its completion told to the video listener, and a
// banner at the top and one at the bottom.

#include "engine/ads/simulated_network.hpp"

#include <array>
#include <memory>

namespace tav::engine {

class SimulatedStartApp final : public StartAppSdk, public SimulatedNetwork {
public:
  explicit SimulatedStartApp(AdCore& core);

  void init() override;
  void load_rewarded(std::shared_ptr<StartAppAdEventListener> listener) override;
  void show_ad(std::shared_ptr<StartAppAdDisplayListener> listener) override;
  void set_video_listener(std::shared_ptr<StartAppVideoListener> listener) override;
  void add_banner(StartAppBannerType type, StartAppBannerPosition position) override;
  void remove_banner(StartAppBannerPosition position) override;

  [[nodiscard]] NetworkBook& book() override { return book_; }
  [[nodiscard]] const NetworkBook& book() const override { return book_; }
  void complete_loads() override;
  [[nodiscard]] std::vector<AdView> views() const override;
  [[nodiscard]] bool started() const override { return started_; }
  void reach_down(TopStrips& strips) const override;

private:
  bool end_video(AdEnding ending, const std::shared_ptr<StartAppAdDisplayListener>& listener);

  AdCore* core_;
  NetworkBook book_;
  bool started_ = false;
  AdSlot video_;
  std::shared_ptr<StartAppAdEventListener> load_listener_;
  std::shared_ptr<StartAppVideoListener> video_listener_;
  std::array<AdSlot, 2> banners_; ///< top, bottom; none until added
};

} // namespace tav::engine
