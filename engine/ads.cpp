#include "platform/ads.hpp"

namespace tav {

void AdPlacements::onlevelFailnew() {
  calls_.emplace_back("onlevelFailnew");
  if (display_ != nullptr) {
    display_->onlevelFailnew();
  }
}

} // namespace tav
