#pragma once
// Every process-wide record of the game, so a host can list and set them by
// name before any scene has touched them.

namespace tav {
class Globals;
}

namespace tav::game {

void register_records(Globals& globals);

} // namespace tav::game
