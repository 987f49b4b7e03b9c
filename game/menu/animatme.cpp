/*
 * Finds the label on its own object once, then leaves the captions to a routine.
 */
#include "game/menu/animatme.hpp"

#include "game/common/refs.hpp"
#include "platform/object.hpp"

#include <string>

namespace tav::game {

void animatme::on_first_frame() {
  if (Text* own = object().get<Text>()) {
    txt = ref_of(*own);
  }
  start_routine(captions());
}

Routine animatme::captions() {
  constexpr int most_dots = 7;
  // Read once per cycle of 8 * 0.5 = 4 s, so a stop can take that long.
  while (!k) {
    for (int dots = 0; dots <= most_dots; ++dots) {
      set_text(txt, "Loading" + std::string(static_cast<std::size_t>(dots), '.'));
      co_await wait_seconds{caption_seconds};
    }
  }
}

} // namespace tav::game
