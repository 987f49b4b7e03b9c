#include "host/startup.hpp"

#include "content/game_content.hpp"
#include "engine/store/data_dir.hpp"
#include "engine/store/sqlite_store.hpp"
#include "game/state/settings_keys.hpp"
#include "host/ads_file.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace tav::host {

namespace {

// Slower than this is no longer a frame; faster only burns time in the loop.
// The message in check_options spells these out.
constexpr double shortest_frame = 1e-4;
constexpr double longest_frame = 1.0;

// The keys the game writes, for the salvage of a damaged file.
constexpr auto known_keys = [] {
  std::array<std::string_view, game::setting_keys.size()> keys{};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    keys.at(i) = game::setting_keys.at(i).key;
  }
  return keys;
}();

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
    return SqliteStore::open(dir ? *dir : default_data_dir(), log, known_keys);
  };
}

} // namespace

std::string printable(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      std::array<char, 8> escaped{};
      std::snprintf(escaped.data(), escaped.size(), "\\x%02x", byte);
      shown += escaped.data();
    } else {
      shown += c;
    }
  }
  return shown;
}

std::optional<AdProfile> ad_profile(std::string_view name) {
  for (const AdProfile profile : {AdProfile::off, AdProfile::house, AdProfile::test}) {
    if (EnumNames<AdProfile>::names[static_cast<std::size_t>(profile)] == name) {
      return profile;
    }
  }
  return std::nullopt;
}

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
  if (options.data_dir) {
    const std::string& dir = options.data_dir->native();
    // "--data-dir --memory-store" is an option left without its value, not a folder to make.
    if (dir.starts_with("--")) {
      return "--data-dir needs a directory; it was given the option " + printable(dir) + " (write ./" +
             printable(dir) + " for a folder of that name)";
    }
    // Every warning names the folder: a line break in it would split them.
    if (std::any_of(dir.begin(), dir.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; })) {
      return "--data-dir " + printable(dir) +
             " holds a control character (a line break, a tab); give another";
    }
  }
  return std::nullopt;
}

std::unique_ptr<Process> start_game(const HostOptions& options) {
  // The store reports to the process's log (a damaged file moved aside), so `log` shows it.
  auto process = std::make_unique<Process>(store_opener(options),
                                           ProcessOptions{options.seed, options.frame_time, options.ads});
  if (!options.memory_store) {
    const auto dir = options.data_dir ? *options.data_dir : default_data_dir();
    process->ads().set_overrides(read_ads_file(dir / ads_file_name, process->log()));
  }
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
    told.warnings = [&err](std::string_view line) { err << "tavlomir-sim: " << line << '\n' << std::flush; };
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
