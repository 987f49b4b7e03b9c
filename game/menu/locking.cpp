#include "game/menu/locking.hpp"

#include "game/menu/level_targets.hpp"
#include "game/state/settings_keys.hpp"
#include "platform/object.hpp"
#include "platform/process.hpp"

namespace tav::game {

namespace {
void set_open(const Ref<Button>& level, bool open) {
  Button* button = level.get();
  if (button == nullptr) {
    return;
  }
  button->interactable = open;
  Object& object = button->object();
  if (object.child_count() > 0) {
    object.child(0).set_active(!open);
  }
}

void set_bar(const std::vector<Ref<Object>>& bars, std::size_t i, float progress) {
  if (i >= bars.size()) {
    return;
  }
  if (Object* bar = bars[i].get()) {
    bar->transform().scale = Vec3{progress, 1.0F, 1.0F};
  }
}
} // namespace

void locking::on_first_frame() {
  loop_career();
  loop_challenge();
}

// The locks and bars only draw. The career target is the chosen level's,
// set when a level is chosen; drawing the first bar writes no target, so a
// level number without a target of its own keeps the last one.
void locking::loop_career() {
  const Store& store = process().store();
  for (std::size_t i = 0; i < caeer_level.size(); ++i) {
    const bool open = static_cast<std::int64_t>(i) < read(store, keys::career_level);
    set_open(caeer_level[i], open);
    set_bar(pro, i, open ? check_progress(static_cast<std::int32_t>(i)) : 0.0F);
  }
}

void locking::loop_challenge() {
  const Store& store = process().store();
  for (std::size_t i = 0; i < ch_level.size(); ++i) {
    set_open(ch_level[i], static_cast<std::int64_t>(i) < read(store, keys::player_license));
  }
}

float locking::check_progress(std::int32_t l) const {
  if (l < 0 || l >= static_cast<std::int32_t>(career_star_targets.size())) {
    return 0.0F;
  }
  const std::int32_t target = career_star_target(l + 1);
  const std::int32_t held = read(process().store(), keys::player_stars);
  return held >= target ? 1.0F : static_cast<float>(held) / static_cast<float>(target);
}

} // namespace tav::game
