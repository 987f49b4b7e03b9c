#include "platform/log.hpp"

namespace tav {

void Log::line(std::string text) {
  if (sink_) {
    sink_(text);
  }
  lines_.push_back(std::move(text));
}

void Log::warning(std::string text) {
  if (warning_sink_) {
    warning_sink_(text);
  }
  line(std::move(text));
}

std::vector<std::string> Log::take_new() {
  std::vector<std::string> fresh(lines_.begin() + static_cast<std::ptrdiff_t>(read_up_to_), lines_.end());
  read_up_to_ = lines_.size();
  return fresh;
}

} // namespace tav
