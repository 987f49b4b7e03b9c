// Durability and ownership across processes: children are killed the way a
// crash or a power cut would stop the game, and the parent reads what is left.

#include "engine/store/sqlite_store.hpp"

#include "store_test_support.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tav {
namespace {

namespace fs = std::filesystem;
using test::RawDb;
using test::store_error_of;
using test::TempDir;

void report(int fd, std::string_view text = "+") {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written <= 0) {
      return;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

// A forked child running `body`, which reports progress through a pipe: a byte
// per step reached, or '!' and a message when it throws. The child ends with
// _exit and never returns into the test framework.
class Child {
public:
  template <typename Body> explicit Child(Body body) {
    int fds[2];
    if (::pipe(fds) != 0) {
      throw std::runtime_error("pipe failed");
    }
    pid_ = ::fork();
    if (pid_ < 0) {
      throw std::runtime_error("fork failed");
    }
    if (pid_ == 0) {
      ::close(fds[0]);
      int status = 0;
      try {
        body(fds[1]);
      } catch (const std::exception& error) {
        report(fds[1], std::string("!") + error.what());
        status = 1;
      }
      ::_exit(status);
    }
    ::close(fds[1]);
    fd_ = fds[0];
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (pid_ > 0) {
      kill_and_wait();
    }
    ::close(fd_);
  }

  /// Waits for `count` progress bytes; returns what arrived, which is shorter
  /// (and may hold the child's error) if it stopped early.
  std::string read_reports(std::size_t count) {
    std::string got;
    pollfd poller{fd_, POLLIN, 0};
    constexpr int patience_ms = 30'000;
    while (got.size() < count || (!got.empty() && got.front() == '!')) {
      if (::poll(&poller, 1, patience_ms) <= 0) {
        break;
      }
      char buffer[256];
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n <= 0) {
        break;
      }
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  }

  /// Reads everything the child writes until it closes the pipe.
  std::string read_all() { return read_reports(std::string::npos); }

  /// The child's wait status.
  int wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = 0;
    return status;
  }

  int kill_and_wait() {
    ::kill(pid_, SIGKILL);
    return wait();
  }

private:
  pid_t pid_ = 0;
  int fd_ = -1;
};

void expect_file_is_clean(const fs::path& dir) {
  RawDb raw(dir / "settings.db");
  EXPECT_EQ(raw.rows("PRAGMA quick_check"), std::vector<std::string>{"ok"});
  for (const auto& entry : fs::directory_iterator(dir)) {
    EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
  }
}

TEST(SqliteStoreProcess, KilledMidFrameKeepsExactlyTheCommittedFrames) {
  const TempDir dir;
  {
    Child child([&](int progress) {
      Log log;
      auto store = SqliteStore::open(dir.path(), log);
      store->set_int("lap", 1);
      store->set_string("name", "Ana");
      store->set_float("best", 61.5F);
      store->set_int("old", 4);
      store->commit();
      store->set_int("lap", 2);
      store->erase("old");
      store->commit();
      report(progress);
      // Mid-frame: none of this may reach the file.
      store->set_int("lap", 3);
      store->set_string("name", "Bea");
      store->erase("best");
      store->set_int("new", 5);
      report(progress);
      ::sleep(60);
    });
    ASSERT_EQ(child.read_reports(2), "++");
    const int status = child.kill_and_wait();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  }
  expect_file_is_clean(dir.path());

  Log log;
  auto store = SqliteStore::open(dir.path(), log);
  EXPECT_EQ(store->get_int("lap"), 2);
  EXPECT_EQ(store->get_string("name"), "Ana");
  EXPECT_EQ(store->get_float("best"), 61.5F);
  EXPECT_FALSE(store->has("old"));
  EXPECT_FALSE(store->has("new"));
  EXPECT_EQ(store->entries().size(), 3U);
  EXPECT_TRUE(log.lines().empty());
}

TEST(SqliteStoreProcess, KilledRightAfterCommitLosesNothing) {
  const TempDir dir;
  constexpr int frames = 5;
  constexpr int writes_per_frame = 4;
  {
    Child child([&](int /*progress*/) {
      Log log;
      auto store = SqliteStore::open(dir.path(), log);
      for (int frame = 0; frame < frames; ++frame) {
        for (int i = 0; i < writes_per_frame; ++i) {
          store->set_int("frame " + std::to_string(frame) + " write " + std::to_string(i), frame * 10 + i);
        }
        store->commit();
      }
      ::raise(SIGKILL);
    });
    const std::string reports = child.read_all();
    ASSERT_EQ(reports, "");
    const int status = child.wait();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  }
  expect_file_is_clean(dir.path());

  Log log;
  auto store = SqliteStore::open(dir.path(), log);
  ASSERT_EQ(store->entries().size(), std::size_t{frames * writes_per_frame});
  for (int frame = 0; frame < frames; ++frame) {
    for (int i = 0; i < writes_per_frame; ++i) {
      EXPECT_EQ(store->get_int("frame " + std::to_string(frame) + " write " + std::to_string(i), -1),
                frame * 10 + i);
    }
  }
}

TEST(SqliteStoreProcess, SecondProcessIsRefusedUntilTheFirstIsGone) {
  const TempDir dir;
  Log log;
  {
    Child owner([&](int progress) {
      Log child_log;
      auto store = SqliteStore::open(dir.path(), child_log);
      store->set_int("owner", 1);
      store->commit();
      report(progress);
      ::sleep(60);
    });
    ASSERT_EQ(owner.read_reports(1), "+");
    const auto error = store_error_of([&] { (void)SqliteStore::open(dir.path(), log); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, "another copy of Tavlomir is already using " + dir.path().string());
    owner.kill_and_wait();
  }
  // The kernel drops the lock of a process that dies, however it dies.
  EXPECT_EQ(SqliteStore::open(dir.path(), log)->get_int("owner"), 1);
}

} // namespace
} // namespace tav
