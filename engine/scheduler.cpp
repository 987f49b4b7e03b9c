#include "platform/scheduler.hpp"

#include "platform/component.hpp"
#include "platform/log.hpp"
#include "platform/object.hpp"
#include "platform/time.hpp"
#include "platform/world.hpp"

#include <algorithm>
#include <exception>

namespace tav {

namespace {

// std::push_heap builds a max-heap; "later" on top of "earlier" inverts it.
bool later(const auto& a, const auto& b) {
  return a.deadline > b.deadline || (a.deadline == b.deadline && a.seq > b.seq);
}

// A NaN deadline would break the heap's order for every other call.
double not_before_now(double delay) { return delay > 0.0 ? delay : 0.0; }

} // namespace

Scheduler::Scheduler(const World& world, const Clock& clock, Log& log)
    : world_(&world), clock_(&clock), log_(&log) {
  // Room for what a level keeps pending, taken once, so the first calls of a
  // drive do not grow the tables mid-frame. The places are made now, the
  // lowest on top of the free list: they are handed out in the order new
  // places would have been.
  constexpr std::uint32_t places = 64;
  constexpr std::size_t name_room = 32;
  calls_.resize(places);
  free_calls_.reserve(places);
  for (std::uint32_t place = places; place > 0; --place) {
    calls_[place - 1].name.reserve(name_room);
    free_calls_.push_back(place - 1);
  }
  heap_.reserve(2 * places);
  firing_.reserve(name_room);
  end_of_frame_.reserve(places);
  resuming_.reserve(places);
}

Scheduler::~Scheduler() {
  for (auto& [id, slot] : routines_) {
    slot.handle.destroy();
  }
}

Scheduler::Owner Scheduler::owner_of(const Component& component) const {
  return Owner{component.object().id(), &component};
}

void Scheduler::push_timer(double deadline, std::uint64_t target, bool is_routine, std::uint32_t place) {
  heap_.push_back(Timer{deadline, next_seq_++, target, is_routine, place});
  std::push_heap(heap_.begin(), heap_.end(), [](const Timer& a, const Timer& b) { return later(a, b); });
}

// [SECTION] delayed and repeating calls

void Scheduler::add_call(const Component& owner, std::string_view name, double delay, double rate,
                         Callback callback, bool operation) {
  std::uint32_t place = 0;
  if (free_calls_.empty()) {
    place = static_cast<std::uint32_t>(calls_.size());
    calls_.emplace_back();
  } else {
    place = free_calls_.back();
    free_calls_.pop_back();
  }
  Call& call = calls_[place];
  call.owner = owner_of(owner);
  call.name.assign(name);
  call.callback = std::move(callback);
  call.rate = rate;
  call.id = next_id_++;
  call.live = true;
  call.operation = operation;
  ++live_calls_;
  push_timer(clock_->time() + not_before_now(delay), call.id, false, place);
}

void Scheduler::drop(Call& call) {
  call.live = false;
  call.callback = nullptr;
  --live_calls_;
  free_calls_.push_back(static_cast<std::uint32_t>(&call - calls_.data()));
}

Scheduler::Call* Scheduler::call_of(const Timer& timer) {
  if (timer.place >= calls_.size()) {
    return nullptr;
  }
  Call& call = calls_[timer.place];
  return call.live && call.id == timer.target ? &call : nullptr;
}

void Scheduler::after(const Component& owner, std::string_view name, double delay, Callback callback) {
  add_call(owner, name, delay, -1.0, std::move(callback), false);
}

void Scheduler::every(const Component& owner, std::string_view name, double delay, double rate,
                      Callback callback) {
  if (!(rate > 0.0)) {
    log_->line("repeating call '", name, "' needs a rate above 0; not scheduled");
    return;
  }
  add_call(owner, name, delay, rate, std::move(callback), false);
}

void Scheduler::operation(const Component& owner, std::string_view name, double delay, double rate) {
  add_call(owner, name, delay, rate, nullptr, true);
}

void Scheduler::cancel(const Component& owner, std::string_view name) {
  const Owner who = owner_of(owner);
  for (Call& call : calls_) {
    if (call.live && call.owner == who && call.name == name) {
      drop(call);
    }
  }
}

void Scheduler::cancel_all(const Component& owner) {
  const Owner who = owner_of(owner);
  for (Call& call : calls_) {
    if (call.live && call.owner == who) {
      drop(call);
    }
  }
}

bool Scheduler::pending(const Component& owner, std::string_view name) const {
  const Owner who = owner_of(owner);
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& call) { return call.live && call.owner == who && call.name == name; });
}

void Scheduler::fire_due() {
  // A wait of t seconds ends on the first frame at which t has passed. The
  // clock adds its frames up in floating point, so the frame that reaches a
  // deadline exactly may read a hair short of it (sixty frames of 1/60 s are
  // not always 1.0): anything within a ten-thousandth of this frame counts as
  // reached. It is far above the rounding and far below a frame.
  constexpr double rounding_share = 1e-4;
  const double now = clock_->time() + clock_->delta_time() * rounding_share;
  // Calls made while firing wait for the next frame, so a zero delay cannot loop.
  const std::uint64_t made_before = next_seq_;
  const auto cmp = [](const Timer& a, const Timer& b) { return later(a, b); };
  while (!heap_.empty() && heap_.front().deadline <= now && heap_.front().seq < made_before) {
    std::pop_heap(heap_.begin(), heap_.end(), cmp);
    const Timer timer = heap_.back();
    heap_.pop_back();
    if (timer.is_routine) {
      resume(timer.target);
      continue;
    }
    Call* call = call_of(timer);
    if (call == nullptr) {
      continue; // cancelled
    }
    if (!world_->alive(call->owner.object)) {
      drop(*call);
      continue;
    }
    const bool repeats = call->rate > 0.0;
    if (repeats) {
      push_timer(timer.deadline + call->rate, timer.target, false, timer.place);
    }
    if (call->operation) {
      // The operation may schedule, cancel or end calls (and move calls_):
      // its owner and name are taken out first.
      auto* owner = const_cast<Component*>(call->owner.component); // NOLINT: the owner's own call
      firing_.assign(call->name);
      if (!repeats) {
        drop(*call);
      }
      owner->call_or_log(firing_);
      continue;
    }
    if (!repeats) {
      const Callback callback = std::move(call->callback);
      drop(*call);
      callback();
      continue;
    }
    // A repeating call lends its callable out for the call instead of
    // copying it every time; the callable may cancel its own call (or start
    // others, which may move the table), so it goes back by id afterwards.
    Callback callback = std::move(call->callback);
    callback();
    if (Call* back = call_of(timer)) {
      back->callback = std::move(callback);
    }
  }
}

// [SECTION] routines

void Scheduler::start(const Component& owner, Routine routine) {
  Routine::Handle handle = routine.release();
  if (!handle) {
    return;
  }
  const std::uint64_t id = next_id_++;
  handle.promise().scheduler = this;
  handle.promise().id = id;
  routines_.emplace(id, RoutineSlot{owner_of(owner), handle});
  resume(id);
}

void Scheduler::resume_after(std::uint64_t routine, double seconds) {
  push_timer(clock_->time() + not_before_now(seconds), routine, true);
}

void Scheduler::resume_at_end_of_frame(std::uint64_t routine) { end_of_frame_.push_back(routine); }

void Scheduler::fire_end_of_frame() {
  // The two lists trade places, so both keep their storage.
  resuming_.swap(end_of_frame_);
  for (const std::uint64_t id : resuming_) {
    resume(id);
  }
  resuming_.clear();
}

void Scheduler::resume(std::uint64_t routine) {
  auto it = routines_.find(routine);
  if (it == routines_.end()) {
    return;
  }
  if (!world_->alive(it->second.owner.object)) {
    finish_routine(routine);
    return;
  }
  RoutineSlot& slot = it->second;
  slot.running = true;
  slot.handle.resume();
  it = routines_.find(routine); // the routine may have started others
  it->second.running = false;
  if (it->second.handle.done() || it->second.stop_requested) {
    if (const std::exception_ptr error = it->second.handle.promise().error) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        log_->line(std::string("a routine ended with an error: ") + e.what());
      } catch (...) {
        log_->line("a routine ended with an unknown error");
      }
    }
    finish_routine(routine);
  }
}

void Scheduler::finish_routine(std::uint64_t routine) {
  auto it = routines_.find(routine);
  if (it == routines_.end()) {
    return;
  }
  if (it->second.running) {
    // It is stopping itself: its frame is still on the stack, so end it once it suspends.
    it->second.stop_requested = true;
    return;
  }
  it->second.handle.destroy();
  routines_.erase(it);
}

void Scheduler::drop_dead_owners() {
  for (Call& call : calls_) {
    if (call.live && !world_->alive(call.owner.object)) {
      drop(call);
    }
  }
  std::vector<std::uint64_t> doomed;
  for (auto& [id, slot] : routines_) {
    if (!world_->alive(slot.owner.object)) {
      doomed.push_back(id);
    }
  }
  for (const std::uint64_t id : doomed) {
    finish_routine(id);
  }
  // Cancelled calls leave their timers behind; rebuild once they dominate.
  if (heap_.size() > 64 && heap_.size() > 2 * (live_calls_ + routines_.size())) {
    std::erase_if(heap_, [this](const Timer& t) {
      return t.is_routine ? !routines_.contains(t.target) : call_of(t) == nullptr;
    });
    std::make_heap(heap_.begin(), heap_.end(), [](const Timer& a, const Timer& b) { return later(a, b); });
  }
}

void wait_seconds::await_suspend(Routine::Handle handle) const {
  handle.promise().scheduler->resume_after(handle.promise().id, seconds);
}

void wait_end_of_frame::await_suspend(Routine::Handle handle) const {
  handle.promise().scheduler->resume_at_end_of_frame(handle.promise().id);
}

} // namespace tav
