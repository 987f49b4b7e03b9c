#include "game/level/warning_words.hpp"

#include "game/level/warning_manager_record.hpp"
#include "game/state/game_stats.hpp"
#include "platform/process.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tav::game {

namespace {
/// Writes `format` with `value` into the label when the value changed; the
/// label's text keeps its room, so this allocates only the first time.
void write(const Ref<Text>& label, std::int32_t value, std::int32_t& shown, const char* format) {
  Text* text = label.get();
  if (text == nullptr || value == shown) {
    return;
  }
  shown = value;
  char words[48];
  std::snprintf(words, sizeof words, format, static_cast<int>(value));
  text->text.assign(words);
}
} // namespace

void warning_words::on_frame() {
  Process& p = process();
  const auto& flags = p.globals().get<warning_manager_record>();
  const auto& stats = p.globals().get<game_stats_record>();
  const auto seconds = static_cast<std::int32_t>(std::ceil(std::max(flags.time_left, 0.0F)));
  write(speeding, seconds, seconds_shown, "Slow down! Fine in %d s");
  write(pay, stats.fine_cost, fine_shown, "Pay $ %d");
  write(refuel, stats.fuel_cost, price_shown, "Refuel $ %d");
}

} // namespace tav::game
