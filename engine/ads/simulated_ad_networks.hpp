/*
 * Joins the five simulated networks and their shared core in one object with two faces: the SDK
 * interfaces that ads are asked through, and the AdSimulation controls that set fills, pass time
 * and end or click the ad on screen. Both faces act on the same state, so a fill set through the
 * simulation changes what the SDK side gets.
 */
#pragma once
// The simulated networks of a process and the hand that drives them.

#include "engine/ads/simulated_admob.hpp"
#include "engine/ads/simulated_applovin.hpp"
#include "engine/ads/simulated_heyzap.hpp"
#include "engine/ads/simulated_startapp.hpp"
#include "engine/ads/simulated_video_service.hpp"

#include <array>
#include <memory>

namespace tav::engine {

// simulation() returns this very object, so that reference, like the SDK references, is valid only
// as long as the object lives.
class SimulatedAdNetworks final : public AdNetworks, public AdSimulation {
public:
  /// `send_applovin` hands AppLovin's event texts to the game.
  SimulatedAdNetworks(AdProfile profile, std::uint64_t seed, SimulatedAppLovin::Sender send_applovin);

  [[nodiscard]] AdMobSdk& admob() override { return admob_; }
  [[nodiscard]] StartAppSdk& startapp() override { return startapp_; }
  [[nodiscard]] HeyzapSdk& heyzap() override { return heyzap_; }
  [[nodiscard]] AppLovinSdk& applovin() override { return applovin_; }
  [[nodiscard]] VideoAdService& video_service() override { return video_service_; }
  [[nodiscard]] AdSimulation& simulation() override { return *this; }
  [[nodiscard]] const AdSimulation& simulation() const override { return *this; }

  [[nodiscard]] AdProfile profile() const override { return core_.profile(); }
  bool set_fill(AdNetwork network, AdKind kind, AdFill fill) override;
  bool set_latency(AdNetwork network, AdKind kind, double seconds) override;
  [[nodiscard]] std::span<const AdKind> kinds(AdNetwork network) const override;
  [[nodiscard]] AdFill fill(AdNetwork network, AdKind kind) const override;
  [[nodiscard]] double latency(AdNetwork network, AdKind kind) const override;
  bool end_showing(AdEnding ending) override { return core_.end_showing(ending); }
  // Handed out as a copy, so it still describes the ad after end_showing has cleared the core's
  // own.
  [[nodiscard]] std::optional<ShowingAd> showing() const override { return core_.showing(); }
  bool click_showing() override { return core_.click_showing(); }
  [[nodiscard]] std::vector<AdView> ads(AdNetwork network) const override;
  [[nodiscard]] TopStrips top_strips() const override;
  [[nodiscard]] bool started(AdNetwork network) const override;
  // The span looks into the book's own vector, which may move when another call is recorded: read
  // it before the network is used again, or copy it.
  [[nodiscard]] std::span<const AdCall> calls(AdNetwork network) const override;
  void deliver(double unscaled_now, std::uint64_t frame) override;
  // Keeps the current time, so later calls are stamped with the new frame but no load or video
  // comes any closer to its end.
  void set_frame(std::uint64_t frame) override { core_.set_time(core_.now(), frame); }

private:
  // Single place that maps the enum to a member; the lookups by AdNetwork go through it and use
  // the common base.
  [[nodiscard]] SimulatedNetwork& network(AdNetwork which);
  [[nodiscard]] const SimulatedNetwork& network(AdNetwork which) const;

  // Must stay declared before the networks: members are built in this order and destroyed in
  // reverse, so the core exists before they receive it and outlasts them.
  AdCore core_;
  SimulatedAdMob admob_;
  SimulatedStartApp startapp_;
  SimulatedHeyzap heyzap_;
  SimulatedAppLovin applovin_;
  SimulatedVideoService video_service_;
};

/// The networks of a process; AppLovin's event texts go to whichever
/// component of `world` answers `applovin_event_operation`.
[[nodiscard]] std::unique_ptr<AdNetworks> make_ad_networks(AdProfile profile, std::uint64_t seed,
                                                           SimulatedAppLovin::Sender send_applovin);

} // namespace tav::engine
