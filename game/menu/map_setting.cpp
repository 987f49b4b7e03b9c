/*
 * Keeps the two pictures in step with the stored choice: creation draws what the store holds, and
 * each button redraws both pictures before storing its own value.
 */
#include "game/menu/map_setting.hpp"

#include "game/state/setting_report.hpp"
#include "game/state/settings_keys.hpp"
#include "platform/process.hpp"

namespace tav::game {

namespace {
void show_look(const Ref<Image>& picture, const std::vector<SpriteRef>& looks, std::size_t i) {
  if (Image* image = picture.get(); image != nullptr && i < looks.size()) {
    image->sprite = looks[i];
  }
}
} // namespace

void map_setting::on_create() {
  Process& p = process();
  const std::optional<MapTurn> stored = read(p.store(), keys::minimap);
  // Never chosen, the key is missing: north up, and no report.
  if (!stored) {
    report_unlisted_setting(p, "map_setting", keys::minimap, "the map shows north up");
  }
  // An empty optional never equals a value, so a missing or unlisted setting draws north up.
  show_choice(stored == MapTurn::heading);
}

void map_setting::show_choice(bool heading_up) {
  // North up gives looks 2 and 1, heading up 0 and 3: one picture is drawn chosen each time.
  show_look(north, looks, heading_up ? 0 : 2);
  show_look(heading, looks, heading_up ? 3 : 1);
}

void map_setting::on_north() {
  show_choice(false);
  write(process().store(), keys::minimap, MapTurn::north);
}

void map_setting::on_heading() {
  show_choice(true);
  write(process().store(), keys::minimap, MapTurn::heading);
}

} // namespace tav::game
