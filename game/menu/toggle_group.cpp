/*
 * Reacts to a toggle's change: one switched on turns the others off, one switched off comes back
 * on if none remains on, and bad positions are ignored.
 */
#include "game/menu/toggle_group.hpp"

#include <algorithm>

namespace tav::game {

void toggle_group::choose(std::int32_t position) {
  if (position < 0 || static_cast<std::size_t>(position) >= toggles.size()) {
    return;
  }
  Toggle* chosen = toggles[static_cast<std::size_t>(position)].get();
  if (chosen == nullptr) {
    return;
  }
  if (chosen->is_on()) {
    for (const Ref<Toggle>& other : toggles) {
      if (Toggle* t = other.get(); t != nullptr && t != chosen) {
        t->set_on(false);
      }
    }
    return;
  }
  // The chosen toggle is already off here, so only another one can count.
  const bool any_on =
      std::any_of(toggles.begin(), toggles.end(), [](const Ref<Toggle>& t) { return t && t->is_on(); });
  if (!any_on) {
    chosen->set_on(true);
  }
}

} // namespace tav::game
