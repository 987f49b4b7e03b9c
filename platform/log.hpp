#pragma once
// The platform log: plain diagnostic lines with no level. The recent lines are
// kept so tests and the simulator can read what the game wrote; a warning
// also goes to the hosts' warning sink.
//
// The log keeps its lines in storage it takes once and then reuses: a window
// of the most recent lines (at most `kept_lines`, and at most `kept_bytes` of
// text between them), the oldest going first when a new one needs the room.
// Writing a line allocates nothing, so a frame that logs stays free of the heap:
//
//   log.line("Detect Enter");
//   log.line("Detector: ", other.name(), " entered ");     // pieces, no string built
//   { Log::Line l = log.compose(); l << "at "; object.write_path(l); }  // written when l goes

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

class Log;

/// A run of kept lines, oldest first; each line is a view into the log's
/// storage, good until the log writes again.
class LogLines {
public:
  class iterator {
  public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;

    iterator() = default;
    iterator(const Log* log, std::uint64_t number) : log_(log), number_(number) {}
    std::string_view operator*() const;
    std::string_view operator[](difference_type n) const { return *(*this + n); }
    iterator& operator++() { return *this += 1; }
    iterator operator++(int) {
      iterator was = *this;
      ++*this;
      return was;
    }
    iterator& operator--() { return *this -= 1; }
    iterator operator--(int) {
      iterator was = *this;
      --*this;
      return was;
    }
    iterator& operator+=(difference_type n) {
      number_ = static_cast<std::uint64_t>(static_cast<difference_type>(number_) + n);
      return *this;
    }
    iterator& operator-=(difference_type n) { return *this += -n; }
    friend iterator operator+(iterator it, difference_type n) { return it += n; }
    friend iterator operator+(difference_type n, iterator it) { return it += n; }
    friend iterator operator-(iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const iterator& a, const iterator& b) {
      return static_cast<difference_type>(a.number_) - static_cast<difference_type>(b.number_);
    }
    friend bool operator==(const iterator& a, const iterator& b) { return a.number_ == b.number_; }
    friend auto operator<=>(const iterator& a, const iterator& b) { return a.number_ <=> b.number_; }

  private:
    const Log* log_ = nullptr;
    std::uint64_t number_ = 0;
  };

  LogLines(const Log& log, std::uint64_t first, std::uint64_t end) : log_(&log), first_(first), end_(end) {}
  [[nodiscard]] iterator begin() const { return {log_, first_}; }
  [[nodiscard]] iterator end() const { return {log_, end_}; }
  [[nodiscard]] std::size_t size() const { return static_cast<std::size_t>(end_ - first_); }
  [[nodiscard]] bool empty() const { return end_ == first_; }
  [[nodiscard]] std::string_view operator[](std::size_t i) const {
    return begin()[static_cast<std::ptrdiff_t>(i)];
  }
  [[nodiscard]] std::string_view front() const { return *begin(); }
  [[nodiscard]] std::string_view back() const { return *(end() - 1); }
  /// Copies, for answers that outlive the next line.
  [[nodiscard]] std::vector<std::string> copy() const { return {begin(), end()}; }

private:
  const Log* log_;
  std::uint64_t first_;
  std::uint64_t end_;
};

class Log {
public:
  using Sink = std::function<void(std::string_view)>;

  static constexpr std::size_t kept_lines = 16384;
  static constexpr std::size_t kept_bytes = std::size_t{1} << 20;
  /// A longer line is cut to this many bytes, ending in "...".
  static constexpr std::size_t longest_line = 8192;

  Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;
  Log(Log&&) noexcept;
  Log& operator=(Log&&) noexcept;
  ~Log();

  /// A line being written in pieces; it joins the log when it goes out of
  /// scope. One at a time per log.
  class Line {
  public:
    explicit Line(Log& log) : log_(&log) {}
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;
    ~Line();
    Line& operator<<(std::string_view text);

  private:
    Log* log_;
  };

  /// Appends one line.
  void line(std::string_view text);
  /// One line of several pieces, joined as they are written.
  template <class... Parts>
  requires(sizeof...(Parts) > 1 &&
           (std::convertible_to<const Parts&, std::string_view> && ...)) void line(const Parts&... parts) {
    Line l = compose();
    (l << ... << std::string_view(parts));
  }
  [[nodiscard]] Line compose() { return Line(*this); }

  /// The kept lines, oldest first.
  [[nodiscard]] LogLines lines() const { return {*this, first_, next_}; }
  /// The kept lines from the one numbered `number` on (lines count from 0
  /// since the process started); what has gone out of the window is not there.
  [[nodiscard]] LogLines since(std::uint64_t number) const;
  /// How many lines have been written since the process started.
  [[nodiscard]] std::uint64_t written() const { return next_; }
  /// Line `number`, which must be kept.
  [[nodiscard]] std::string_view at(std::uint64_t number) const;

  /// A line a player should see, not only a script: progress moved aside or
  /// not saved, a scene that could not be built. Kept like any line, and also
  /// handed to the warning sink (the hosts put it on standard error).
  void warning(std::string_view text);
  void set_warning_sink(Sink sink) { warning_sink_ = std::move(sink); }

private:
  struct Kept {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
  };
  struct Storage;

  void append(std::string_view text);
  void finish();

  std::unique_ptr<Storage> storage_;
  std::size_t composing_ = 0; ///< bytes of the line being composed
  bool cut_ = false;          ///< the line being composed ran past longest_line
  std::uint64_t first_ = 0;   ///< number of the oldest kept line
  std::uint64_t next_ = 0;    ///< number of the next line
  std::size_t head_ = 0;      ///< where the next line's text goes
  Sink warning_sink_;
};

inline std::string_view LogLines::iterator::operator*() const { return log_->at(number_); }

} // namespace tav
