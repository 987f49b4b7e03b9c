// The autopilot's careers under crashes: tavlomir-sim --autopilot plays a
// career on one data folder and is killed with SIGKILL at a random moment,
// again and again; each run goes on from what the last one saved. Every
// event line the autopilot printed was written after its frame was committed,
// so after each kill the store must hold at least what the lines told (the
// stars of a result, the level after one won), progress never goes back, and
// nothing is found damaged. Not a test: it takes a while.
//
// With "damage", after each kill a copy of the folder gets one random bit of
// its save log flipped and is opened: the damage must cost at most the level
// being played (the level reached and the rank never fall behind the
// undamaged copy's) and any loss must be reported.
//
//   career_kill_loop [runs=1000] [longest delay in milliseconds=2000] [seed=1] [damage]

#include "engine/store/sqlite_store.hpp"

#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

struct Progress {
  std::int32_t stars = 0;
  std::int32_t career_level = 0;
  std::int32_t license = 0;
};

struct Told {
  int lines = 0;
  int won = 0;
  std::int32_t stars = 0;       ///< the most a result line reported
  std::int32_t level_after = 0; ///< the career level a won level opened
};

// Runs the autopilot on `dir` for `delay`, then kills it; what its lines told.
Told run_once(const fs::path& dir, std::chrono::milliseconds delay) {
  int out[2];
  if (::pipe(out) != 0) {
    std::perror("pipe");
    std::exit(2);
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    const std::string data = dir.string();
    ::execl(TAV_SIM_PROGRAM, TAV_SIM_PROGRAM, "--data-dir", data.c_str(), "--autopilot", "career", "--levels",
            "1000", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  std::this_thread::sleep_for(delay);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  std::string text;
  char buffer[4096];
  for (ssize_t got = 0; (got = ::read(out[0], buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(out[0]);
  Told told;
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos;
       start = end + 1, end = text.find('\n', start)) {
    const auto line = nlohmann::json::parse(text.substr(start, end - start), nullptr, false);
    if (line.is_discarded()) {
      continue;
    }
    ++told.lines;
    if (line.value("event", std::string()) == "result") {
      told.stars = std::max(told.stars, line.value("stars", 0));
      if (line.value("won", false)) {
        ++told.won;
        told.level_after = std::max(told.level_after, line.value("level", 0) + 1);
      }
    }
  }
  return told;
}

Progress read_progress(const fs::path& dir, tav::Log& log) {
  const auto store = tav::SqliteStore::open(dir, log);
  return {store->get_int("player_stars"), store->get_int("career_level"), store->get_int("player_license")};
}

struct DamageCount {
  int copies = 0;   ///< kills whose folder had a log to damage
  int reported = 0; ///< the open said the log was damaged
  int lost = 0;     ///< the damaged copy held less than the undamaged one
  int lost_untold = 0;
  int beyond_level = 0; ///< lost a level reached or a rank: more than the level being played
  std::int32_t stars_lost = 0;
};

// The folder as the kill left it, before an open folds its log away.
fs::path copy_as_killed(const fs::path& dir) {
  const fs::path copy = dir.string() + "-damaged";
  fs::remove_all(copy);
  fs::copy(dir, copy);
  fs::remove(copy / "tavlomir.lock");
  return copy;
}

// Flips one random bit of the save log in `copy` and opens it.
void damage_copy(const fs::path& copy, const Progress& undamaged, std::mt19937_64& random,
                 DamageCount& count) {
  const fs::path wal = copy / "settings.db-wal";
  std::error_code error;
  const auto size = fs::file_size(wal, error);
  if (error || size == 0) {
    fs::remove_all(copy);
    return;
  }
  ++count.copies;
  const auto offset = std::uniform_int_distribution<std::uintmax_t>(0, size - 1)(random);
  const int bit = std::uniform_int_distribution<int>(0, 7)(random);
  if (FILE* file = std::fopen(wal.c_str(), "r+b")) {
    std::fseek(file, static_cast<long>(offset), SEEK_SET);
    const int byte = std::fgetc(file);
    std::fseek(file, static_cast<long>(offset), SEEK_SET);
    std::fputc(byte ^ (1 << bit), file);
    std::fclose(file);
  }
  tav::Log log;
  Progress now;
  try {
    now = read_progress(copy, log);
  } catch (const std::exception& failure) {
    std::printf("damaged copy: the store did not open: %s\n", failure.what());
    ++count.beyond_level;
    fs::remove_all(copy);
    return;
  }
  bool told = false;
  for (const std::string_view line : log.lines()) {
    told = told || line.find("write-ahead log") != std::string_view::npos;
  }
  count.reported += told ? 1 : 0;
  const bool lost = now.stars < undamaged.stars || now.career_level < undamaged.career_level ||
                    now.license < undamaged.license;
  if (lost) {
    ++count.lost;
    count.lost_untold += told ? 0 : 1;
    count.stars_lost += undamaged.stars - now.stars;
  }
  if (now.career_level < undamaged.career_level || now.license < undamaged.license) {
    ++count.beyond_level;
    std::printf("damaged copy: level %d rank %d where the undamaged has %d and %d (bit %d of byte %ju)\n",
                now.career_level, now.license, undamaged.career_level, undamaged.license, bit, offset);
  }
  fs::remove_all(copy);
}

} // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int longest_ms = argc > 2 ? std::atoi(argv[2]) : 2000;
  std::mt19937_64 random(argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1);
  std::uniform_int_distribution<int> delay(0, longest_ms);
  const bool damage = argc > 4 && std::string(argv[4]) == "damage";
  DamageCount damaged_logs;

  const fs::path dir = fs::temp_directory_path() / ("tavlomir-career-kill-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  Progress last;
  int lines = 0;
  int won = 0;
  int silent = 0;
  int failures = 0;
  const auto began = std::chrono::steady_clock::now();
  for (int run = 0; run < runs; ++run) {
    const Told told = run_once(dir, std::chrono::milliseconds(delay(random)));
    lines += told.lines;
    won += told.won;
    silent += told.lines == 0 ? 1 : 0;
    const fs::path killed = damage && fs::exists(dir) ? copy_as_killed(dir) : fs::path();
    tav::Log log;
    Progress now;
    try {
      const auto store = tav::SqliteStore::open(dir, log);
      now = {store->get_int("player_stars"), store->get_int("career_level"),
             store->get_int("player_license")};
    } catch (const std::exception& error) {
      std::printf("run %d: the store did not open: %s\n", run, error.what());
      ++failures;
      continue;
    }
    const auto fail = [&](const std::string& what) {
      std::printf("run %d: %s (stars %d, career level %d, rank %d)\n", run, what.c_str(), now.stars,
                  now.career_level, now.license);
      ++failures;
    };
    if (!log.lines().empty()) {
      fail("opening said: " + std::string(log.lines().front()));
    }
    if (now.stars < last.stars || now.career_level < last.career_level || now.license < last.license) {
      fail("progress went back from stars " + std::to_string(last.stars) + ", level " +
           std::to_string(last.career_level));
    }
    if (now.stars < told.stars) {
      fail("a result line told " + std::to_string(told.stars) + " stars");
    }
    if (now.career_level < told.level_after) {
      fail("a won level should have opened level " + std::to_string(told.level_after));
    }
    if (!killed.empty()) {
      damage_copy(killed, now, random, damaged_logs);
    }
    last = now;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::size_t damaged = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    damaged += entry.path().filename().string().find(".damaged-") != std::string::npos ? 1 : 0;
  }
  std::printf(
      "%d careers killed at up to %d ms in %.0f s: %d event lines, %d levels won, %d killed before any "
      "line; at the end stars %d, career level %d, rank %d; %zu files moved aside; %d failures\n",
      runs, longest_ms, seconds, lines, won, silent, last.stars, last.career_level, last.license, damaged,
      failures);
  if (damage) {
    std::printf("save log damaged after %d of the kills: %d reported, %d lost progress (%d of them untold, "
                "%d stars in all), %d lost more than the level being played\n",
                damaged_logs.copies, damaged_logs.reported, damaged_logs.lost, damaged_logs.lost_untold,
                damaged_logs.stars_lost, damaged_logs.beyond_level);
  }
  fs::remove_all(dir);
  const bool damage_held = damaged_logs.lost_untold == 0 && damaged_logs.beyond_level == 0;
  return failures == 0 && damaged == 0 && damage_held ? 0 : 1;
}
