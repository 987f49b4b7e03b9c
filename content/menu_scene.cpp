#include "content/scenes.hpp"
#include "game/menu/ui_manager.hpp"
#include "platform/process.hpp"

namespace tav::content {

void build_menu(Process& process) { process.world().create("ui_manager").add<game::ui_manager>(); }

} // namespace tav::content
