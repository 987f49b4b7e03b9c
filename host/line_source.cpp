/*
 * Delivers the script line by line, from a stream or from a file descriptor. The descriptor's
 * reader collects raw chunks in a buffer and cuts lines from it, and it waits on the input and the
 * stop signals together, so either can end the wait.
 */
#include "host/line_source.hpp"

#include <array>
#include <cerrno>
#include <system_error>
#include <utility>

#include <poll.h>
#include <unistd.h>

namespace tav::host {

std::optional<std::string> StreamLines::next_line() {
  std::string line;
  if (!std::getline(in_, line)) {
    return std::nullopt;
  }
  return line;
}

SignalAwareLines::SignalAwareLines(int fd) : fd_(fd) {}

int SignalAwareLines::stop_signal() { return signals_.arrived(); }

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
    // Asked before the poll: a signal that was already read no longer makes its descriptor
    // readable, so the poll would not wake for it.
    if (signals_.arrived() != 0) {
      return std::nullopt;
    }
    if (signals_.fd() >= 0) { // without signals to watch (under node), the read alone waits
      std::array<pollfd, 2> pollers{pollfd{fd_, POLLIN, 0}, pollfd{signals_.fd(), POLLIN, 0}};
      if (::poll(pollers.data(), pollers.size(), -1) < 0) {
        if (errno == EINTR) {
          continue;
        }
        at_end_ = true;
        continue;
      }
      if ((pollers[1].revents & POLLIN) != 0 && signals_.arrived() != 0) {
        return std::nullopt;
      }
      // Only the signal descriptor woke the poll; a read now could block with no signal watched.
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
      // The loop goes round once more to hand out what is left in the buffer.
      at_end_ = true; // the end, or a terminal that went away
      continue;
    }
    buffer_.append(chunk.data(), static_cast<std::size_t>(got));
  }
}

} // namespace tav::host
