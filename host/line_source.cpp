#include "host/line_source.hpp"

#include <array>
#include <cerrno>
#include <system_error>
#include <utility>

#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace tav::host {

std::optional<std::string> StreamLines::next_line() {
  std::string line;
  if (!std::getline(in_, line)) {
    return std::nullopt;
  }
  return line;
}

namespace {

sigset_t stop_signals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

} // namespace

SignalAwareLines::SignalAwareLines(int fd) : fd_(fd) {
#if defined(__EMSCRIPTEN__)
  (void)stop_signals; // no signal reaches a program under node: it ends as node ends it
#else
  const sigset_t set = stop_signals();
  if (::sigprocmask(SIG_BLOCK, &set, &old_mask_) != 0) {
    throw std::system_error(errno, std::system_category(), "cannot block the stop signals");
  }
  signal_fd_ = ::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
  if (signal_fd_ < 0) {
    const int code = errno;
    ::sigprocmask(SIG_SETMASK, &old_mask_, nullptr);
    throw std::system_error(code, std::system_category(), "cannot read the stop signals");
  }
#endif
}

SignalAwareLines::~SignalAwareLines() {
  if (signal_fd_ >= 0) {
    ::close(signal_fd_);
    ::sigprocmask(SIG_SETMASK, &old_mask_, nullptr);
  }
}

bool SignalAwareLines::take_signal(int timeout_ms) {
  if (signal_ != 0 || signal_fd_ < 0) {
    return signal_ != 0;
  }
  pollfd poller{signal_fd_, POLLIN, 0};
  if (::poll(&poller, 1, timeout_ms) <= 0) {
    return false;
  }
  signalfd_siginfo info{};
  if (::read(signal_fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
    signal_ = static_cast<int>(info.ssi_signo);
  }
  return signal_ != 0;
}

int SignalAwareLines::stop_signal() {
  take_signal(0);
  return signal_;
}

std::optional<std::string> SignalAwareLines::next_line() {
  while (true) {
    if (const auto newline = buffer_.find('\n'); newline != std::string::npos) {
      std::string line = buffer_.substr(0, newline);
      buffer_.erase(0, newline + 1);
      return line;
    }
    if (at_end_) {
      if (buffer_.empty()) {
        return std::nullopt;
      }
      return std::exchange(buffer_, {}); // a last line without its newline
    }
    if (take_signal(0)) {
      return std::nullopt;
    }
    if (signal_fd_ >= 0) { // without signals to watch, the read alone waits
      std::array<pollfd, 2> pollers{pollfd{fd_, POLLIN, 0}, pollfd{signal_fd_, POLLIN, 0}};
      if (::poll(pollers.data(), pollers.size(), -1) < 0) {
        if (errno == EINTR) {
          continue;
        }
        at_end_ = true;
        continue;
      }
      if ((pollers[1].revents & POLLIN) != 0 && take_signal(0)) {
        return std::nullopt;
      }
      if (pollers[0].revents == 0) {
        continue;
      }
    }
    std::array<char, 4096> chunk{};
    const ssize_t got = ::read(fd_, chunk.data(), chunk.size());
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
      continue;
    }
    if (got <= 0) {
      at_end_ = true; // the end, or a terminal that went away
      continue;
    }
    buffer_.append(chunk.data(), static_cast<std::size_t>(got));
  }
}

} // namespace tav::host
