#pragma once
// Resumable routines as C++20 coroutines. A routine is a member function of a
// component returning Routine; it runs until its first wait when started and
// ends with its owner:
//
//   Routine loading::sequence() {
//     co_await wait_seconds{1.0};
//     ...
//     co_await wait_end_of_frame{};
//   }

#include "platform/portable.hpp"

#include <cstdint>
#include <exception>
#include <utility>

namespace tav {

class Scheduler;

class Routine {
public:
  struct promise_type {
    Scheduler* scheduler = nullptr;
    std::uint64_t id = 0;
    std::exception_ptr error;

    Routine get_return_object() { return Routine{portable::coroutine_handle<promise_type>::from_promise(*this)}; }
    portable::suspend_always initial_suspend() noexcept { return {}; }
    portable::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = portable::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  /// Hands the coroutine over to the scheduler that will run it.
  Handle release() { return std::exchange(handle_, {}); }

private:
  explicit Routine(Handle handle) : handle_(handle) {}
  void reset() {
    if (handle_) {
      handle_.destroy();
      handle_ = {};
    }
  }
  Handle handle_;
};

/// Suspends the routine for `seconds` of scaled time.
struct wait_seconds {
  double seconds = 0.0;
  [[nodiscard]] bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};

/// Suspends the routine until the end of the current frame.
struct wait_end_of_frame {
  [[nodiscard]] bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};

} // namespace tav
