// ads.conf as any bytes: read without crashing, whatever the lines hold.

#include "fuzz/scratch_dir.hpp"
#include "host/ads_file.hpp"
#include "platform/log.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const tav::fuzz::ScratchDir dir; // one folder for the fuzzer's whole run
  const auto file = dir.write("ads.conf", data, size);
  tav::Log log;
  std::string told;
  log.set_warning_sink([&told](std::string_view line) { told += line; });
  (void)tav::host::read_ads_file(file, log);
  return 0;
}
