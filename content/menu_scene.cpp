/*
 * Builds a menu of one object that carries the menu manager, then passes that object to the saving
 * notice.
 */
#include "content/scenes.hpp"
#include "content/widgets.hpp"
#include "game/menu/ui_manager.hpp"
#include "platform/process.hpp"

namespace tav::content {

void build_menu(Process& process) {
  Object& manager = process.world().create("ui_manager");
  manager.add<game::ui_manager>();
  make_saving_notice(process.world(), nullptr, manager);
}

} // namespace tav::content
