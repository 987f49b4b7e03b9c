#pragma once
// SIGINT, SIGTERM and SIGHUP, taken over for as long as this object lives:
// blocked and read from a signalfd, so no handler runs at a random point of
// a frame and the program can save before it ends with the status the
// signal would have given (exit_by_signal + its number).

#include <csignal>

namespace tav::host {

class StopSignals {
public:
  /// Throws std::system_error when the signals cannot be taken over. Made
  /// before any thread starts, so every thread leaves them to the signalfd.
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  /// The signal that arrived, waiting for one up to `timeout_ms` (0: only a
  /// look); 0 while none has.
  int arrived(int timeout_ms = 0);
  /// Readable when a signal is waiting, for a poll beside other descriptors.
  [[nodiscard]] int fd() const { return fd_; }

private:
  int fd_ = -1;
  sigset_t old_mask_{};
  int signal_ = 0;
};

/// The name of a stop signal, "SIGTERM", for the line that says why the program ended.
[[nodiscard]] const char* stop_signal_name(int signal);

} // namespace tav::host
