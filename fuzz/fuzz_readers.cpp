// The script's number and word readers on any bytes. Besides not crashing,
// a line split into words and joined back must split into the same words,
// and a number read must read the same from its own JSON form.

#include "sim/command_error.hpp"
#include "sim/values.hpp"
#include "sim/words.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tav::sim;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)parse_int64(text);
  (void)parse_int32(text);
  (void)parse_bool(text);
  (void)is_utf8(text);
  if (const auto number = parse_number(text)) {
    const auto again = parse_number(json(*number).dump());
    if (!again || *again != *number) {
      std::abort();
    }
  }
  if (const auto real = parse_float(text)) {
    const auto again = parse_float(float_json(*real).dump());
    if (!again || *again != *real) {
      std::abort();
    }
  }
  for (const tav::ValueKind kind : {tav::ValueKind::integer, tav::ValueKind::real, tav::ValueKind::text}) {
    try {
      (void)dump_line(stored_json(parse_stored(kind, text)));
    } catch (const CommandError&) {
    }
  }
  try {
    const std::vector<Word> words = split_words(text);
    const std::vector<Word> again = split_words(join_words(words));
    if (again.size() != words.size()) {
      std::abort();
    }
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (again[i].text != words[i].text) {
        std::abort();
      }
    }
  } catch (const CommandError&) {
  }
  return 0;
}
