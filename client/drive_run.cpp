#include "client/drive_run.hpp"

#include "game/common/refs.hpp"
#include "game/level/game_manager.hpp"
#include "game/level/game_manager_record.hpp"
#include "host/startup.hpp"
#include "sim/json.hpp"

#include <ostream>
#include <string_view>

namespace tav::client {

namespace {
/// Frames run on once the last change is made, for a result still to come
/// (a passenger walking to the door, a fare being paid).
constexpr std::uint64_t frames_after_last_change = 60 * 30;
/// Every so many frames the window shows one, so a watcher sees the drive;
/// the rest only run.
constexpr std::uint64_t frames_per_picture = 30;

/// "complete", "failed", or "" while no result panel shows.
std::string_view level_result(Process& process) {
  const game::game_manager* manager = process.globals().get<game::game_manager_record>().Static.get();
  if (manager == nullptr) {
    return {};
  }
  if (game::is_showing(manager->game_com)) {
    return "complete";
  }
  return game::is_showing(manager->game_fail) ? "failed" : "";
}
} // namespace

int play_drive(const RecordedDrive& drive, Process& process, ClientFrames& frames, host::StopSignals& signals,
               std::ostream& out) {
  DrivePlayer player(drive);
  const std::uint64_t last = drive.last_frame() + frames_after_last_change;
  std::string_view result;
  std::uint64_t frame = 0;
  for (; frame <= last && result.empty() && !frames.quit_requested(process) && signals.arrived() == 0;
       ++frame) {
    player.before_frame(frame);
    frames.pump_events(process);
    frames.step(process);
    if (frame % frames_per_picture == 0) {
      frames.draw(process);
      frames.present();
    }
    result = level_result(process);
  }
  frames.draw(process);
  frames.present();
  out << sim::json{{"drive", result.empty() ? "none" : std::string(result)},
                   {"frames", frame},
                   {"changes", drive.changes.size()}}
             .dump()
      << '\n'
      << std::flush;
  return result == "complete" ? host::exit_passed : host::exit_failed;
}

} // namespace tav::client
