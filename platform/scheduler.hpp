#pragma once
// Delayed calls, repeating calls and routines, all on scaled time. A pending
// call is data: its owner, the operation's name, its deadline and a callback.
// Calls fire in deadline order (ties in the order they were made), at most
// once per frame each; a call whose owner is gone is dropped unrun.

#include "platform/handle.hpp"
#include "platform/routine.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tav {

class Clock;
class Component;
class Log;
class World;

class Scheduler {
public:
  using Callback = std::function<void()>;

  Scheduler(const World& world, const Clock& clock, Log& log);
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler();

  /// Runs `callback` once, `delay` scaled seconds from now.
  void after(const Component& owner, std::string_view name, double delay, Callback callback);
  /// Runs `callback` after `delay`, then every `rate` scaled seconds (rate > 0).
  void every(const Component& owner, std::string_view name, double delay, double rate, Callback callback);
  /// Calls the owner's operation `name` after `delay`, then every `rate`
  /// seconds when rate > 0, else once (Component::invoke). Takes no callable: a call
  /// made again reuses a finished call's place, so it allocates nothing.
  void operation(const Component& owner, std::string_view name, double delay, double rate = -1.0);
  /// Cancels the owner's pending calls of that name.
  void cancel(const Component& owner, std::string_view name);
  /// Cancels every pending call of the owner.
  void cancel_all(const Component& owner);
  [[nodiscard]] bool pending(const Component& owner, std::string_view name) const;

  /// Runs the routine until its first wait; it ends at the latest with its owner.
  void start(const Component& owner, Routine routine);

  [[nodiscard]] std::size_t pending_calls() const { return live_calls_; }
  [[nodiscard]] std::size_t running_routines() const { return routines_.size(); }

  // [SECTION] frame loop
  /// Fires everything whose deadline has passed, in deadline order.
  void fire_due();
  /// Resumes the routines waiting for the end of the frame.
  void fire_end_of_frame();
  /// Drops every call and routine owned by objects that are gone.
  void drop_dead_owners();

  // used by the awaiters in routine.hpp
  void resume_after(std::uint64_t routine, double seconds);
  void resume_at_end_of_frame(std::uint64_t routine);

private:
  struct Owner {
    ObjectId object;
    const Component* component = nullptr;
    friend bool operator==(const Owner&, const Owner&) = default;
  };
  struct Call {
    Owner owner;
    std::string name; ///< its capacity stays with the place for the next call
    Callback callback;
    double rate = -1.0; // below zero: once
    std::uint64_t id = 0;
    bool live = false;
    bool operation = false; ///< calls the owner's operation `name` instead of a callable
  };
  struct RoutineSlot {
    Owner owner;
    Routine::Handle handle;
    bool running = false;
    bool stop_requested = false;
  };
  struct Timer {
    double deadline;
    std::uint64_t seq;
    std::uint64_t target; // a call id, or a routine id
    bool is_routine;
    std::uint32_t place = 0; // a call's place in calls_
  };

  Owner owner_of(const Component& component) const;
  void push_timer(double deadline, std::uint64_t target, bool is_routine, std::uint32_t place = 0);
  void add_call(const Component& owner, std::string_view name, double delay, double rate, Callback callback,
                bool operation);
  [[nodiscard]] Call* call_of(const Timer& timer);
  void drop(Call& call);
  void resume(std::uint64_t routine);
  void finish_routine(std::uint64_t routine);

  const World* world_;
  const Clock* clock_;
  Log* log_;
  std::vector<Timer> heap_;
  std::vector<Call> calls_; ///< places, live or free
  std::vector<std::uint32_t> free_calls_;
  std::size_t live_calls_ = 0;
  std::string firing_; ///< the name of the operation being called, kept out of calls_ while it runs
  std::unordered_map<std::uint64_t, RoutineSlot> routines_;
  std::vector<std::uint64_t> end_of_frame_;
  std::vector<std::uint64_t> resuming_; ///< end_of_frame_ as it was when the frame ended
  std::uint64_t next_seq_ = 0;
  std::uint64_t next_id_ = 1;
};

} // namespace tav
