#pragma once
// What the simulation asks of each of its networks, beside the network's own
// interface.

#include "engine/ads/ad_core.hpp"

#include <vector>

namespace tav::engine {

class SimulatedNetwork {
public:
  SimulatedNetwork() = default;
  SimulatedNetwork(const SimulatedNetwork&) = delete;
  SimulatedNetwork& operator=(const SimulatedNetwork&) = delete;
  virtual ~SimulatedNetwork() = default;

  [[nodiscard]] virtual NetworkBook& book() = 0;
  [[nodiscard]] virtual const NetworkBook& book() const = 0;
  /// Loads that are due become loaded or failed, and their events are posted.
  virtual void complete_loads() = 0;
  [[nodiscard]] virtual std::vector<AdView> views() const = 0;
  [[nodiscard]] virtual bool started() const = 0;
  /// Widens `strips` by the network's views on screen at the top; a network
  /// without banners leaves them.
  virtual void reach_down(TopStrips& /*strips*/) const {}
};

/// Posts each handler of a list, skipping the empty ones.
template <class Handlers, class... Args>
void post_each(AdCore& core, const Handlers& handlers, Args... args) {
  for (const auto& handler : handlers) {
    if (handler) {
      core.post([handler, args...] { handler(args...); });
    }
  }
}

} // namespace tav::engine
