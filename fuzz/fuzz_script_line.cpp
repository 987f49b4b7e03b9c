// One script line, any bytes, through the whole command set (the protocol's
// and the game's own) on a fresh process with a memory store. The frame caps
// are small so that a line asking for a long run stays cheap to fuzz.

#include "adapter/game_session.hpp"
#include "host/startup.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tav::host::HostOptions options;
  options.memory_store = true;
  options.warnings = [](std::string_view /*line*/) {};
  const auto process = tav::host::start_game(options);
  tav::sim::HeadlessFrames frames;
  tav::sim::GameSession session(*process, frames, tav::sim::SessionLimits{200, 200});
  (void)session.handle(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
