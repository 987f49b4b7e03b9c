/*
 * Routes each question or setting to the network it names and drives them all from one shared
 * core. Settings and call records live in each network's book, while time, events and the ad on
 * screen live in the core. deliver moves everything forward: it sets the time, lets the networks
 * complete their loads, finishes a video that has run out, then runs the waiting events.
 */
#include "engine/ads/simulated_ad_networks.hpp"

namespace tav::engine {

SimulatedAdNetworks::SimulatedAdNetworks(AdProfile profile, std::uint64_t seed,
                                         SimulatedAppLovin::Sender send_applovin)
    : core_(profile, seed), admob_(core_), startapp_(core_), heyzap_(core_),
      applovin_(core_, std::move(send_applovin)), video_service_(core_) {}

// The video service is also the fallback, so a value outside the named networks still yields a
// valid reference.
SimulatedNetwork& SimulatedAdNetworks::network(AdNetwork which) {
  switch (which) {
  case AdNetwork::admob:
    return admob_;
  case AdNetwork::startapp:
    return startapp_;
  case AdNetwork::heyzap:
    return heyzap_;
  case AdNetwork::applovin:
    return applovin_;
  case AdNetwork::video_service:
  case AdNetwork::count:
    break;
  }
  return video_service_;
}

const SimulatedNetwork& SimulatedAdNetworks::network(AdNetwork which) const {
  return const_cast<SimulatedAdNetworks*>(this)->network(which); // NOLINT: the same choice, read-only
}

// False for a kind the network lacks, and in the off profile, whose fill therefore stays at never.
bool SimulatedAdNetworks::set_fill(AdNetwork which, AdKind kind, AdFill fill) {
  AdKindSettings* settings = network(which).book().settings(kind);
  if (settings == nullptr || core_.profile() == AdProfile::off) {
    return false;
  }
  settings->fill = fill;
  return true;
}

bool SimulatedAdNetworks::set_latency(AdNetwork which, AdKind kind, double seconds) {
  AdKindSettings* settings = network(which).book().settings(kind);
  // Written as a negated comparison so that NaN is refused along with negative numbers.
  if (settings == nullptr || core_.profile() == AdProfile::off || !(seconds >= 0.0)) {
    return false;
  }
  // begin_load reads the latency when it works out the due time, so a load already begun keeps the
  // one it had.
  settings->latency = seconds;
  return true;
}

std::span<const AdKind> SimulatedAdNetworks::kinds(AdNetwork which) const {
  return network(which).book().kinds();
}

AdFill SimulatedAdNetworks::fill(AdNetwork which, AdKind kind) const {
  const AdKindSettings* settings = network(which).book().settings(kind);
  // A kind the network lacks gives a default AdFill rather than an error.
  return settings == nullptr ? AdFill{} : settings->fill;
}

double SimulatedAdNetworks::latency(AdNetwork which, AdKind kind) const {
  const AdKindSettings* settings = network(which).book().settings(kind);
  return settings == nullptr ? 0.0 : settings->latency;
}

std::vector<AdView> SimulatedAdNetworks::ads(AdNetwork which) const { return network(which).views(); }

// Both networks write into the same strips in turn, starting from a default value.
TopStrips SimulatedAdNetworks::top_strips() const {
  TopStrips strips;
  admob_.reach_down(strips);
  startapp_.reach_down(strips);
  return strips;
}

bool SimulatedAdNetworks::started(AdNetwork which) const { return network(which).started(); }

std::span<const AdCall> SimulatedAdNetworks::calls(AdNetwork which) const {
  return network(which).book().calls();
}

void SimulatedAdNetworks::deliver(double unscaled_now, std::uint64_t frame) {
  // The time comes first because due() and finish_due_video() compare against it, and calls
  // recorded below carry this frame.
  core_.set_time(unscaled_now, frame);
  admob_.complete_loads();
  startapp_.complete_loads();
  heyzap_.complete_loads();
  applovin_.complete_loads();
  video_service_.complete_loads();
  core_.finish_due_video();
  // Last, so events posted by the steps above run in this same delivery; those posted by the
  // events themselves wait for the next.
  core_.run_events();
}

std::unique_ptr<AdNetworks> make_ad_networks(AdProfile profile, std::uint64_t seed,
                                             SimulatedAppLovin::Sender send_applovin) {
  return std::make_unique<SimulatedAdNetworks>(profile, seed, std::move(send_applovin));
}

} // namespace tav::engine
