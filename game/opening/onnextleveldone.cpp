#include "game/opening/onnextleveldone.hpp"

#include "game/common/operation_names.hpp"
#include "platform/process.hpp"

namespace tav::game {

void onnextleveldone::on_first_frame() {
  invoke(operation_name<&onnextleveldone::ShowNextLevel>, hand_off_seconds);
}

void onnextleveldone::ShowNextLevel() {
  if (!process().scenes().load("menu")) {
    process().log().line("onnextleveldone: there is no scene named \"menu\"; staying on the opening scene");
  }
}

} // namespace tav::game
