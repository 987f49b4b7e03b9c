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

} // namespace tav
