/*
 * Turns a key or pad name into a press on a live Button, looked up afresh by path on each call.
 */
#include "client/button_keys.hpp"

#include "platform/object.hpp"
#include "platform/ui.hpp"

namespace tav::client {

bool press_button_key(World& world, std::string_view key, bool by_pad) {
  for (const ButtonKey& entry : button_keys) {
    if ((by_pad ? entry.pad : entry.key) != key) {
      continue;
    }
    Object* object = world.find(entry.button);
    Button* button = object == nullptr || !object->active_in_hierarchy() ? nullptr : object->get<Button>();
    // A hidden or refusing button does not end the search: F goes on from hud/warn/low_fuel to
    // hud/fl_btn.
    if (button != nullptr && button->press()) {
      return true;
    }
  }
  return false;
}

} // namespace tav::client
