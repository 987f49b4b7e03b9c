#pragma once
// A list of at most N values held inside its owner: filling one allocates
// nothing, so a frame can report what happened without touching the heap.
// A value beyond N is dropped; N is chosen where the most a list can hold
// is known.

#include <array>
#include <cstddef>
#include <initializer_list>

namespace tav {

template <class T, std::size_t N> class InPlaceList {
public:
  static constexpr std::size_t most = N;
  InPlaceList() = default;
  InPlaceList(std::initializer_list<T> values) {
    for (const T& v : values) {
      push_back(v);
    }
  }
  void push_back(const T& value) {
    if (count_ < N) {
      values_[count_++] = value;
    }
  }
  void clear() { count_ = 0; }
  [[nodiscard]] std::size_t size() const { return count_; }
  [[nodiscard]] bool empty() const { return count_ == 0; }
  [[nodiscard]] const T& operator[](std::size_t i) const { return values_[i]; }
  [[nodiscard]] const T* begin() const { return values_.data(); }
  [[nodiscard]] const T* end() const { return values_.data() + count_; }

private:
  std::array<T, N> values_{};
  std::size_t count_ = 0;
};

} // namespace tav
