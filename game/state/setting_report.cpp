/*
 * Builds one log line about a stored value, quoting text values so they stand apart from numbers.
 * The caller decides that the value is unlisted; the code here only skips missing or empty ones
 * and words the rest.
 */
#include "game/state/setting_report.hpp"

#include "game/common/number_text.hpp"
#include "platform/process.hpp"

#include <string>

namespace tav::game {

namespace {
std::string describe(const StoredValue& value) {
  if (const auto* number = std::get_if<std::int32_t>(&value)) {
    return plain_number(*number);
  }
  if (const auto* real = std::get_if<float>(&value)) {
    return plain_number(*real);
  }
  return "\"" + std::get<std::string>(value) + "\"";
}
} // namespace

std::string quoted_list(std::span<const std::string_view> texts) {
  std::string list;
  for (const std::string_view text : texts) {
    // The list is empty only before the first text, so on and off become "on", "off", and no texts
    // give an empty result.
    list += list.empty() ? "\"" : ", \"";
    list += text;
    list += '"';
  }
  return list;
}

void report_unlisted_setting(Process& process, std::string_view who, const SettingKey& row,
                             std::string_view listed, std::string_view consequence) {
  const std::string_view key = row.key;
  const auto value = process.store().get(key);
  if (!value) {
    return;
  }
  if (const auto* text = std::get_if<std::string>(&*value); text != nullptr && text->empty()) {
    return;
  }
  std::string line(who);
  line += ": stored \"";
  line += key;
  line += "\" is ";
  line += describe(*value);
  line += ", not one of ";
  line += listed;
  line += "; ";
  line += consequence;
  process.log().line(std::move(line));
}

} // namespace tav::game
