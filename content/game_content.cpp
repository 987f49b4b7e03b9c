/*
 * Registers the game's records, vehicle hooks and scene builders with a process; the level's
 * builder captures the options by value, so it does not depend on this call's parameter
 * afterwards.
 */
#include "content/game_content.hpp"

#include "content/scenes.hpp"
#include "game/records.hpp"
#include "game/vehicle/vehicle_hooks.hpp"
#include "platform/process.hpp"

namespace tav::content {

void install(Process& process, ContentOptions options) {
  game::register_records(process.globals());
  process.set_vehicle_hooks(std::make_unique<game::vehicle_hooks>());
  process.scenes().add(opening_scene, "opening", build_opening);
  process.scenes().add(menu_scene, "menu", build_menu);
  process.scenes().add(level_scene, "level", [options](Process& p) { build_level(p, options); });
}

} // namespace tav::content
