/*
 * Moves values between the typed settings and the store's string-keyed entries. The read and write
 * overloads hand the key's name to the store's getter or setter for that kind, and add is built
 * from the two int32 ones. stored_text goes to the entry itself, which is how enum settings are
 * read.
 */
#include "game/state/settings_keys.hpp"

#include <algorithm>
#include <limits>

namespace tav::game {

namespace {
// The pointer leads into the store's own entry, so use it before that key is written again.
template <class T> const T* stored_as(const Store& store, std::string_view key) {
  const auto found = store.entries().find(key);
  return found == store.entries().end() ? nullptr : std::get_if<T>(&found->second);
}
} // namespace

std::int32_t read(const Store& store, Setting<std::int32_t> key) { return store.get_int(key.name()); }

float read(const Store& store, Setting<float> key) { return store.get_float(key.name()); }

std::string read(const Store& store, Setting<std::string> key) { return store.get_string(key.name()); }

std::string_view stored_text(const Store& store, std::string_view key) {
  const auto* text = stored_as<std::string>(store, key);
  return text == nullptr ? std::string_view{} : std::string_view{*text};
}

void write(Store& store, Setting<std::int32_t> key, std::int32_t value) { store.set_int(key.name(), value); }

void add(Store& store, Setting<std::int32_t> key, std::int64_t amount) {
  using limits = std::numeric_limits<std::int32_t>;
  // Both terms fit in 33 bits, so the sum cannot overflow 64.
  const std::int64_t sum =
      std::clamp<std::int64_t>(amount, limits::min(), limits::max()) + std::int64_t{read(store, key)};
  // Clamping must come before the cast: a stored -2147483648 plus -5 would otherwise wrap round to
  // 2147483643.
  write(store, key, static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, limits::min(), limits::max())));
}

void write(Store& store, Setting<float> key, float value) { store.set_float(key.name(), value); }

void write(Store& store, Setting<std::string> key, std::string value) {
  store.set_string(key.name(), std::move(value));
}

std::optional<StoredValue> first_run_value(const SettingKey& row) {
  if (const auto* number = std::get_if<std::int32_t>(&row.first_run)) {
    return StoredValue{*number};
  }
  if (const auto* real = std::get_if<float>(&row.first_run)) {
    return StoredValue{*real};
  }
  // The table holds only a view, so the text is copied into a string the stored value owns.
  if (const auto* text = std::get_if<std::string_view>(&row.first_run)) {
    return StoredValue{std::string(*text)};
  }
  return std::nullopt;
}

} // namespace tav::game
