/*
 * Declares a simulated network that answers two callers: the app through the AdMobSdk calls, and
 * the simulation through the SimulatedNetwork ones. App calls begin loads and change flags,
 * complete_loads later settles the loads, and views and reach_down report the outcome. Units made
 * by handle sit in units_, while the rewarded video has its own slot and a list of handler sets.
 */
#pragma once
// AdMob, simulated: banners and native views by handle, interstitials with
// their loaded and closed handlers, and the one process-wide rewarded video
// whose six events go to every handler set attached to it.

#include "engine/ads/simulated_network.hpp"

#include <map>

namespace tav::engine {

class SimulatedAdMob final : public AdMobSdk, public SimulatedNetwork {
public:
  /// What a rewarded video watched to the end earns.
  static inline const AdReward house_reward{10.0, "coins"};

  explicit SimulatedAdMob(AdCore& core);

  AdHandle create_banner(const SecretText& unit_id, AdSize size, AdPosition position) override;
  void load_banner(AdHandle banner, const AdRequest& request) override;
  void show_banner(AdHandle banner) override;
  void hide_banner(AdHandle banner) override;
  AdHandle create_interstitial(const SecretText& unit_id) override;
  void load_interstitial(AdHandle interstitial, const AdRequest& request) override;
  [[nodiscard]] bool interstitial_loaded(AdHandle interstitial) const override;
  void show_interstitial(AdHandle interstitial) override;
  void on_interstitial_loaded(AdHandle interstitial, std::function<void()> handler) override;
  void on_interstitial_closed(AdHandle interstitial, std::function<void()> handler) override;
  [[nodiscard]] AdHandle rewarded_video() override;
  void attach_rewarded_handlers(RewardedVideoHandlers handlers) override;
  void load_rewarded(const AdRequest& request, const SecretText& unit_id) override;
  [[nodiscard]] bool rewarded_loaded() const override;
  void show_rewarded() override;
  AdHandle create_native(const SecretText& unit_id, AdSize size, AdPosition position) override;
  void load_native(AdHandle view, const AdRequest& request) override;
  void show_native(AdHandle view) override;
  void hide_native(AdHandle view) override;

  [[nodiscard]] NetworkBook& book() override { return book_; }
  [[nodiscard]] const NetworkBook& book() const override { return book_; }
  void complete_loads() override;
  [[nodiscard]] std::vector<AdView> views() const override;
  // There is no separate start call: this turns true with the first ad made and stays so, as units
  // are not erased and rewarded_made_ is not reset.
  [[nodiscard]] bool started() const override { return !units_.empty() || rewarded_made_; }
  void reach_down(TopStrips& strips) const override;

private:
  // One banner, interstitial or native view. Handlers are added for interstitials alone, so both
  // lists stay empty for the other kinds.
  struct Unit {
    AdSlot slot;
    std::vector<std::function<void()>> on_loaded;
    std::vector<std::function<void()>> on_closed;
  };
  AdHandle make(AdKind kind, AdSize size, AdPosition position, const char* what, const SecretText& id);
  Unit* unit(AdHandle handle, AdKind kind);
  void load(AdHandle handle, AdKind kind, const char* what);
  void set_visible(AdHandle handle, AdKind kind, bool visible, const char* what);
  bool end_rewarded(AdEnding ending);

  // Not owned. Callbacks handed to the core capture this object, so it must stay alive while a
  // full-screen ad is up.
  AdCore* core_;
  NetworkBook book_;
  std::map<AdHandle, Unit> units_;
  AdHandle next_handle_ = 1;
  AdSlot rewarded_;
  // Zero until rewarded_video is first called; next_handle_ starts at 1, so 0 is not the first
  // handle of any ad.
  AdHandle rewarded_handle_ = 0;
  bool rewarded_made_ = false;
  std::vector<RewardedVideoHandlers> rewarded_handlers_;
};

} // namespace tav::engine
