#include "host/startup.hpp"

#include "content/game_content.hpp"
#include "engine/store/data_dir.hpp"
#include "engine/store/sqlite_store.hpp"

#include <cmath>

namespace tav::host {

namespace {

// Slower than this is no longer a frame; faster only burns time in the loop.
// The message in check_options spells these out.
constexpr double shortest_frame = 1e-4;
constexpr double longest_frame = 1.0;

Process::StoreOpener store_opener(const HostOptions& options) {
  // The sink goes on before the store opens: a damaged file is reported while it opens.
  if (options.memory_store) {
    return [warnings = options.warnings](Log& log) -> std::unique_ptr<Store> {
      log.set_warning_sink(warnings);
      return std::make_unique<MemoryStore>();
    };
  }
  return [dir = options.data_dir, warnings = options.warnings](Log& log) -> std::unique_ptr<Store> {
    log.set_warning_sink(warnings);
    return SqliteStore::open(dir ? *dir : default_data_dir(), log);
  };
}

} // namespace

std::optional<std::string> check_options(const HostOptions& options) {
  if (!std::isfinite(options.frame_time) || options.frame_time < shortest_frame ||
      options.frame_time > longest_frame) {
    return "--frame-time must be from 0.0001 to 1 seconds";
  }
  if (options.memory_store && options.data_dir) {
    return "--memory-store and --data-dir exclude each other";
  }
  // An empty variable in a script must not mean the player's own saves.
  if (options.data_dir && options.data_dir->empty()) {
    return "--data-dir needs a directory; it was given an empty one";
  }
  return std::nullopt;
}

std::unique_ptr<Process> start_game(const HostOptions& options) {
  // The store reports to the process's log (a damaged file moved aside), so `log` shows it.
  auto process =
      std::make_unique<Process>(store_opener(options), ProcessOptions{options.seed, options.frame_time});
  content::install(*process, options.content);
  return process;
}

ProgramRun start_program_run(const HostOptions& options, std::ostream& err) {
  if (const auto problem = check_options(options)) {
    err << "tavlomir-sim: " << *problem << '\n';
    return {nullptr, exit_usage};
  }
  HostOptions told = options;
  if (!told.warnings) {
    told.warnings = [&err](const std::string& line) {
      err << "tavlomir-sim: " << line << '\n' << std::flush;
    };
  }
  try {
    return {start_game(told), exit_passed};
  } catch (const std::exception& error) {
    err << "tavlomir-sim: cannot start: " << error.what() << '\n';
    return {nullptr, exit_no_start};
  }
}

int save_at_end(Process& process, std::ostream& err, int status) {
  try {
    process.store().commit();
  } catch (const std::exception& error) {
    err << "tavlomir-sim: the last changes were not saved: " << error.what() << '\n';
    return exit_no_start;
  }
  return status;
}

} // namespace tav::host
