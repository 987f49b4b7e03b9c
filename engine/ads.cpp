/*
 * Logs five ad placement calls by name in calls_ and forwards each to the method of the same name
 * on the display, when one is set. The log entry comes first, so a call is kept even without a
 * display.
 */
#include "platform/ads.hpp"

namespace tav {

void AdPlacements::onlevelFailnew() {
  calls_.emplace_back("onlevelFailnew");
  if (display_ != nullptr) {
    display_->onlevelFailnew();
  }
}

void AdPlacements::onlevelquitnew() {
  calls_.emplace_back("onlevelquitnew");
  if (display_ != nullptr) {
    display_->onlevelquitnew();
  }
}

void AdPlacements::onloadinggame() {
  calls_.emplace_back("onloadinggame");
  if (display_ != nullptr) {
    display_->onloadinggame();
  }
}

void AdPlacements::onlevelcompletenew() {
  calls_.emplace_back("onlevelcompletenew");
  if (display_ != nullptr) {
    display_->onlevelcompletenew();
  }
}

void AdPlacements::onlevelpausenew() {
  calls_.emplace_back("onlevelpausenew");
  if (display_ != nullptr) {
    display_->onlevelpausenew();
  }
}

} // namespace tav
