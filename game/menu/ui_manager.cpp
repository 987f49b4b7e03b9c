#include "game/menu/ui_manager.hpp"

#include "game/state/settings_keys.hpp"
#include "platform/process.hpp"

namespace tav::game {

void ui_manager::on_create() { first_time_only(process().store()); }

} // namespace tav::game
