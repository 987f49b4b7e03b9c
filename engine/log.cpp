#include "platform/log.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace tav {

// Taken once, with the log: the text of the kept lines laid end to end in
// the order written (wrapping to the start when a line does not fit before
// the end), where each kept line starts and how long it is, and the line
// being composed.
struct Log::Storage {
  std::array<char, kept_bytes> text;
  std::array<Kept, kept_lines> kept;
  std::array<char, longest_line> composing;
};

namespace {
constexpr std::string_view cut_mark = "...";
}

// Default-initialised on purpose: the megabyte of text is written before it is
// read, so it is not zeroed first (make_unique_for_overwrite, which not every
// standard library here has yet).
Log::Log() : storage_(new Storage) {}
Log::Log(Log&&) noexcept = default;
Log& Log::operator=(Log&&) noexcept = default;
Log::~Log() = default;

Log::Line::~Line() { log_->finish(); }

Log::Line& Log::Line::operator<<(std::string_view text) {
  log_->append(text);
  return *this;
}

void Log::line(std::string_view text) {
  Line l = compose();
  l << text;
}

void Log::warning(std::string_view text) {
  if (warning_sink_) {
    warning_sink_(text);
  }
  line(text);
}

void Log::append(std::string_view text) {
  const std::size_t room = longest_line - composing_;
  if (text.size() > room) {
    cut_ = true;
    text = text.substr(0, room);
  }
  std::memcpy(storage_->composing.data() + composing_, text.data(), text.size());
  composing_ += text.size();
}

void Log::finish() {
  std::size_t size = composing_;
  if (cut_) {
    size = longest_line;
    std::memcpy(storage_->composing.data() + size - cut_mark.size(), cut_mark.data(), cut_mark.size());
  }
  composing_ = 0;
  cut_ = false;

  // Every line takes at least a byte, so an empty one has a place like any other.
  const std::size_t taken = std::max<std::size_t>(size, 1);
  std::size_t place = head_;
  std::size_t tail_from = kept_bytes; // the end of the text given up by wrapping
  if (place + taken > kept_bytes) {
    tail_from = place;
    place = 0;
  }
  // The lines the new one overwrites are the oldest: the text runs on from
  // the newest line round to the oldest.
  const auto claimed = [&](const Kept& k) {
    const std::size_t end = k.offset + std::max<std::size_t>(k.size, 1);
    return end > tail_from || (k.offset < place + taken && end > place);
  };
  while (first_ < next_ && (next_ - first_ >= kept_lines || claimed(storage_->kept[first_ % kept_lines]))) {
    ++first_;
  }
  std::memcpy(storage_->text.data() + place, storage_->composing.data(), size);
  storage_->kept[next_ % kept_lines] =
      Kept{static_cast<std::uint32_t>(place), static_cast<std::uint32_t>(size)};
  ++next_;
  head_ = place + taken;
}

std::string_view Log::at(std::uint64_t number) const {
  const Kept& k = storage_->kept[number % kept_lines];
  return {storage_->text.data() + k.offset, k.size};
}

LogLines Log::since(std::uint64_t number) const { return {*this, std::clamp(number, first_, next_), next_}; }

} // namespace tav
