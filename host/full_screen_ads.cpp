/*
 * Moves the process to or from the background by comparing the ad on screen with the remembered
 * state.
 */
#include "host/full_screen_ads.hpp"

#include "platform/ads.hpp"

namespace tav::host {

void FullScreenAdsAway::before_frame(Process& process) { loading_ = process.scenes().pending().has_value(); }

void FullScreenAdsAway::after_frame(Process& process) {
  const bool showing = process.ads().networks().simulation().showing().has_value();
  // Without the away_ test, every frame of one ad would send again.
  if (showing && (!away_ || loading_)) {
    away_ = true;
    process.send_to_background(true);
  } else if (!showing && away_) {
    away_ = false;
    process.send_to_background(false);
  }
}

} // namespace tav::host
