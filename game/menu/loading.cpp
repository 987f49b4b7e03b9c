/*
 * Advances a shared count by one per frame and draws it as a bar and a percentage. Once it is
 * full, each frame goes to complete(), which loadme keeps to a single completion.
 */
#include "game/menu/loading.hpp"

#include "game/common/number_text.hpp"
#include "game/common/refs.hpp"
#include "game/common/scene_numbers.hpp"
#include "game/menu/ui_manager_record.hpp"
#include "game/state/game_stats.hpp"
#include "platform/process.hpp"

namespace tav::game {

void loading::on_first_frame() {
  loadme = false;
  process().globals().get<loading_record>().count = 0;
  if (Image* bar = filled_bar.get()) {
    bar->fill_amount = 0.0F;
  }
}

void loading::on_frame() {
  auto& shared = process().globals().get<loading_record>();
  if (shared.count >= full_count) {
    complete();
    return;
  }
  ++shared.count;
  if (Image* bar = filled_bar.get()) {
    bar->fill_amount = static_cast<float>(shared.count) / static_cast<float>(full_count);
  }
  // Integer division: 499 frames still show 99%, and 100% comes only at 500.
  set_text(loading_text, plain_number(shared.count / 5) + "%");
}

void loading::complete() {
  Process& p = process();
  auto& shared = p.globals().get<loading_record>();
  if (!shared.is_gameOpen) {
    // The first screen of a run loads nothing; its scene moves on by itself.
    p.globals().get<game_stats_record>().current_gas = 1.0F;
    p.globals().get<ui_manager_record>().is_help = true;
    shared.is_gameOpen = true;
    // Needed on this path too: is_gameOpen is now true, so without it the next frame would go on
    // to load the level.
    loadme = true;
    return;
  }
  if (!loadme) {
    p.ads().onloadinggame();
    p.scenes().load(scene::level);
    loadme = true;
  }
}

} // namespace tav::game
