#include "game/state/settings_keys.hpp"

#include <string>

namespace tav::game {

void first_time_only(Store& store) {
  if (!store.get_string(stored_key("onces")).empty()) {
    return;
  }
  for (const SettingKey& row : setting_keys) {
    if (const auto* number = std::get_if<std::int32_t>(&row.first_run)) {
      store.set_int(row.key, *number);
    } else if (const auto* real = std::get_if<float>(&row.first_run)) {
      store.set_float(row.key, *real);
    } else if (const auto* text = std::get_if<std::string_view>(&row.first_run)) {
      store.set_string(row.key, std::string(*text));
    }
  }
}

} // namespace tav::game
