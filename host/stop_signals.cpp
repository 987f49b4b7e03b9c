/*
 * Blocks the stop signals and collects them through a descriptor, so they wait until the program
 * asks. The constructor blocks first and opens the descriptor second, and the destructor undoes
 * both. The first signal read is remembered, and later calls give the same answer.
 */
#include "host/stop_signals.hpp"

#include <cerrno>
#include <system_error>

#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace tav::host {

namespace {

sigset_t stop_set() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

} // namespace

StopSignals::StopSignals() {
#if defined(__EMSCRIPTEN__)
  (void)stop_set; // no signal reaches a program under node: it ends as node ends it, fd() stays -1
#else
  const sigset_t set = stop_set();
  if (::pthread_sigmask(SIG_BLOCK, &set, &old_mask_) != 0) {
    throw std::system_error(errno, std::system_category(), "cannot block the stop signals");
  }
  fd_ = ::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
  if (fd_ < 0) {
    // Kept before the mask is restored, since that call may change errno.
    const int code = errno;
    ::pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
    throw std::system_error(code, std::system_category(), "cannot read the stop signals");
  }
#endif
}

StopSignals::~StopSignals() {
  if (fd_ >= 0) {
    ::close(fd_);
    ::pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
  }
}

int StopSignals::arrived(int timeout_ms) {
  // After the first signal the descriptor is not read again, so a second one cannot change the
  // exit status.
  if (signal_ != 0 || fd_ < 0) {
    return signal_;
  }
  pollfd poller{fd_, POLLIN, 0};
  if (::poll(&poller, 1, timeout_ms) <= 0) {
    return 0;
  }
  // A read that brings no full record leaves signal_ at 0, which means none has arrived.
  signalfd_siginfo info{};
  if (::read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
    signal_ = static_cast<int>(info.ssi_signo);
  }
  return signal_;
}

const char* stop_signal_name(int signal) {
  switch (signal) {
  case SIGINT:
    return "SIGINT";
  case SIGTERM:
    return "SIGTERM";
  case SIGHUP:
    return "SIGHUP";
  default:
    return "a signal";
  }
}

} // namespace tav::host
