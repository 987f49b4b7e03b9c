#include "game/opening/onnextleveldone.hpp"

#include "game/menu/loading.hpp"
#include "platform/process.hpp"

namespace tav::game {

void onnextleveldone::on_first_frame() { start_routine(hand_off()); }

Routine onnextleveldone::hand_off() {
  co_await wait_seconds{hand_off_seconds};
  // Checked at the end of each frame, after the bar's per-frame step: the
  // load asked for in the frame of its completion takes effect in the next.
  while (loading_bar_waiting()) {
    co_await wait_end_of_frame{};
  }
  ShowNextLevel();
}

bool onnextleveldone::loading_bar_waiting() const {
  return !process().globals().get<loading_record>().is_gameOpen && world().find_first<loading>() != nullptr;
}

void onnextleveldone::ShowNextLevel() {
  if (!process().scenes().load("menu")) {
    process().log().line("onnextleveldone: there is no scene named \"menu\"; staying on the opening scene");
  }
}

} // namespace tav::game
