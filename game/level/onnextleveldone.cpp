/*
 * Waits hand_off_seconds from the first frame, then loads the menu; if that fails, the opening
 * scene stays.
 */
#include "game/level/onnextleveldone.hpp"

#include "platform/process.hpp"

namespace tav::game {

void onnextleveldone::on_first_frame() { invoke("ShowNextLevel", hand_off_seconds); }

void onnextleveldone::ShowNextLevel() {
  if (!process().scenes().load("menu")) {
    process().log().line("onnextleveldone: there is no scene named \"menu\"; staying on the opening scene");
  }
}

} // namespace tav::game
