#pragma once
// Where the host reads its script from, one line before each command. Read
// from a terminal, a pipe or a file, a wait for the next line must not keep
// a signal from ending the game cleanly, with its last save.

#include "host/stop_signals.hpp"

#include <istream>
#include <optional>
#include <string>

namespace tav::host {

class LineSource {
public:
  LineSource() = default;
  LineSource(const LineSource&) = delete;
  LineSource& operator=(const LineSource&) = delete;
  virtual ~LineSource() = default;

  /// The next line without its newline; nothing at the end of the input or
  /// once a stop signal arrived.
  virtual std::optional<std::string> next_line() = 0;
  /// SIGINT, SIGTERM or SIGHUP once one arrived (it may arrive during a
  /// command; the host asks between commands), else 0.
  virtual int stop_signal() { return 0; }
};

/// Lines of a stream, for tests and callers that have no descriptor.
class StreamLines final : public LineSource {
public:
  explicit StreamLines(std::istream& in) : in_(in) {}
  std::optional<std::string> next_line() override;

private:
  std::istream& in_;
};

/// Lines of a file descriptor. While it exists SIGINT, SIGTERM and SIGHUP do
/// not end the process (StopSignals): a wait for a line ends when one comes.
class SignalAwareLines final : public LineSource {
public:
  /// Throws std::system_error when the signals cannot be taken over.
  explicit SignalAwareLines(int fd);
  SignalAwareLines(const SignalAwareLines&) = delete;
  SignalAwareLines& operator=(const SignalAwareLines&) = delete;

  std::optional<std::string> next_line() override;
  int stop_signal() override;

private:
  int fd_;
  StopSignals signals_;
  std::string buffer_;
  bool at_end_ = false;
};

} // namespace tav::host
