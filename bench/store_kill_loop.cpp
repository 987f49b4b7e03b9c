// The store's promise under crashes: a child plays frames on a real settings
// file and reports each frame after it ended (and so was committed); the
// parent kills it with SIGKILL at a random moment, reopens the file and checks
// that no reported frame is missing, no frame is half there and nothing was
// found damaged. The runs share one directory, so every start after a kill is
// a recovery too. Not a test: it takes a while. scripts/kill-loop runs it.
//
//   store_kill_loop [runs=300] [longest delay in microseconds=30000] [seed=1]

#include "engine/store/sqlite_store.hpp"
#include "platform/process.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each frame: one step more, a check value that must match it, and a longer
// string now and then so the log grows and checkpoints happen.
class Stepper final : public tav::ComponentOf<Stepper> {
public:
  void on_frame() override {
    tav::Store& store = process().store();
    const std::int32_t step = store.get_int("step") + 1;
    store.set_int("step", step);
    store.set_int("check", step * 7);
    store.set_string("note " + std::to_string(step % 50),
                     std::string(static_cast<std::size_t>(step % 300), 'n'));
  }
};

[[noreturn]] void play(const fs::path& dir, int report) {
  try {
    tav::Process process([&](tav::Log& log) { return tav::SqliteStore::open(dir, log); });
    process.world().create("stepper").add<Stepper>();
    while (true) {
      process.frame(); // ends with the commit
      const std::int32_t step = process.store().get_int("step");
      if (::write(report, &step, sizeof step) != static_cast<ssize_t>(sizeof step)) {
        ::_exit(3);
      }
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "child: %s\n", error.what());
    ::_exit(2);
  }
}

} // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 300;
  const int longest_delay_us = argc > 2 ? std::atoi(argv[2]) : 30'000;
  const unsigned seed = argc > 3 ? static_cast<unsigned>(std::atoi(argv[3])) : 1U;
  std::string pattern = (fs::temp_directory_path() / "tavlomir-kill-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    return 2;
  }
  const fs::path dir(pattern);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delay(0, longest_delay_us);

  long long reported_frames = 0;
  int lost = 0;
  int torn = 0;
  int damaged = 0;
  int killed_before_a_frame = 0;
  for (int run = 0; run < runs; ++run) {
    int fds[2];
    if (::pipe(fds) != 0) {
      std::perror("pipe");
      return 2;
    }
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(fds[0]);
      play(dir, fds[1]);
    }
    ::close(fds[1]);
    ::usleep(static_cast<useconds_t>(delay(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::int32_t last = -1;
    std::int32_t step = 0;
    long long frames = 0;
    while (::read(fds[0], &step, sizeof step) == static_cast<ssize_t>(sizeof step)) {
      last = step;
      ++frames;
    }
    ::close(fds[0]);
    if (WIFEXITED(status)) {
      std::fprintf(stderr, "run %d: the child stopped by itself (status %d)\n", run, WEXITSTATUS(status));
      return 2;
    }
    reported_frames += frames;
    killed_before_a_frame += frames == 0 ? 1 : 0;

    tav::Log log;
    const auto store = tav::SqliteStore::open(dir, log);
    const std::int32_t stored = store->get_int("step");
    // The frame in flight may have committed before the kill but not been reported.
    if (last >= 0 && stored < last) {
      ++lost;
      std::fprintf(stderr, "run %d: reported step %d, stored %d\n", run, last, stored);
    }
    if (store->get_int("check") != stored * 7) {
      ++torn;
      std::fprintf(stderr, "run %d: step %d with check %d\n", run, stored, store->get_int("check"));
    }
    if (!log.lines().empty()) {
      ++damaged;
      const std::string_view first = log.lines().front();
      std::fprintf(stderr, "run %d: %.*s\n", run, static_cast<int>(first.size()), first.data());
    }
  }
  std::printf("%d runs, %lld frames reported committed, %d runs killed before their first frame\n", runs,
              reported_frames, killed_before_a_frame);
  std::printf("committed frames lost: %d, frames half saved: %d, opens that found damage: %d\n", lost, torn,
              damaged);
  std::error_code error;
  fs::remove_all(dir, error);
  return lost + torn + damaged == 0 ? 0 : 1;
}
