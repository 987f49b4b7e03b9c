#pragma once
// The platform log: plain diagnostic lines with no level. Every line is kept so
// tests and the simulator can read what the game wrote; a host may also echo
// lines to a terminal through the sink.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace tav {

class Log {
public:
  using Sink = std::function<void(const std::string&)>;

  /// Appends one line (and hands it to the sink, if one is set).
  void line(std::string text);

  /// Every line written since the process started, oldest first.
  [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }

  void set_sink(Sink sink) { sink_ = std::move(sink); }

private:
  std::vector<std::string> lines_;
  Sink sink_;
};

} // namespace tav
