#pragma once
// A forked child for durability tests: it runs a body, reports progress
// through a pipe, and is killed the way a crash or a power cut would stop
// the game.

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tav::test {

inline void report(int fd, std::string_view text = "+") {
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

} // namespace tav::test
