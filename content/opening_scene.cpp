#include "content/scenes.hpp"
#include "content/widgets.hpp"
#include "game/opening/onnextleveldone.hpp"
#include "platform/process.hpp"

namespace tav::content {

void build_opening(Process& process) {
  World& world = process.world();
  // Placeholder for the loading screen's own canvas.
  make_panel(world, nullptr, "loading_screen", {0.0F, 0.0F, canvas_width, canvas_height}, "loading_screen");
  world.create("onnextleveldone").add<game::onnextleveldone>();
}

} // namespace tav::content
