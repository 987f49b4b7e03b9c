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

  /// Lines written since the previous call of this function.
  std::vector<std::string> take_new();

  void set_sink(Sink sink) { sink_ = std::move(sink); }

  /// A line a player should see, not only a script: progress moved aside or
  /// not saved, a scene that could not be built. Kept like any line, and also
  /// handed to the warning sink (the hosts put it on standard error).
  void warning(std::string text);
  void set_warning_sink(Sink sink) { warning_sink_ = std::move(sink); }

private:
  std::vector<std::string> lines_;
  std::size_t read_up_to_ = 0;
  Sink sink_;
  Sink warning_sink_;
};

} // namespace tav
