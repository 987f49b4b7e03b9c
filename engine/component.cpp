/*
 * Keeps a component's run state current and forwards its requests to the world, scheduler and log
 * through the owning object. Object::attach sets that object, so these methods need an attached
 * component. Delayed operations go to the scheduler by name, while the base call and accepts
 * refuse every name.
 */
#include "platform/component.hpp"

#include "platform/object.hpp"
#include "platform/process.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace tav {

Process& Component::process() const { return object_->process(); }

World& Component::world() const { return object_->world(); }

void Component::set_enabled(bool on) {
  enabled_ = on;
  refresh_runs();
  if (on && created_ && !started_) {
    object_->world().first_frames_due_ = true; // it may have been waiting only for this
  }
}

void Component::rest() {
  // Only the change into rest asks the world for a sweep; repeated calls do nothing.
  if (!resting_) {
    resting_ = true;
    object_->world().frame_sweep_due_ = true;
  }
}

void Component::wake() {
  if (!resting_) {
    return;
  }
  resting_ = false;
  // A component that has not started, is inside the frame pass or is being destroyed only has its
  // flag cleared; it is not rejoined here.
  if (started_ && !in_frame_pass_ && !object_->is_pending_destroy()) {
    object_->world().rejoin_frame(*this);
  }
}

void Component::refresh_runs() {
  // The counter goes up even when runs_ comes out unchanged.
  ++object_->world().liveness_changes_;
  runs_ = started_ && enabled_ && object_->active_in_hierarchy() && !object_->is_pending_destroy();
}

HookSteps Component::hook_steps() const {
  return HookSteps{
      [](Component& c) { c.on_physics_step(); },
      [](Component& c) { c.on_frame(); },
      [](Component& c) { c.on_after_frame(); },
      [](Component& c, bool going_away) { c.on_background(going_away); },
  };
}

bool Component::call(std::string_view /*operation*/, const OperationArg& /*arg*/) { return false; }

bool Component::accepts(std::string_view /*operation*/, const OperationArg& /*arg*/) const { return false; }

void Component::invoke(std::string_view operation, double delay) {
  process().scheduler().operation(*this, operation, delay);
}

void Component::invoke_repeating(std::string_view operation, double delay, double rate) {
  // Negated so that a NaN rate is refused along with zero and negative ones.
  if (!(rate > 0.0)) {
    process().log().line("repeating call '", operation, "' needs a rate above 0; not scheduled");
    return;
  }
  process().scheduler().operation(*this, operation, delay, rate);
}

void Component::call_or_log(const std::string& operation) {
  if (!call(operation)) {
    process().log().line("no operation '" + operation + "' on " + type_name() + " of '" + object_->path() +
                         "'");
  }
}

void Component::cancel_invoke(std::string_view operation) { process().scheduler().cancel(*this, operation); }

void Component::cancel_invoke() { process().scheduler().cancel_all(*this); }

bool Component::is_invoking(std::string_view operation) const {
  return process().scheduler().pending(*this, operation);
}

void Component::start_routine(Routine routine) { process().scheduler().start(*this, std::move(routine)); }

std::string Component::type_name() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  // __cxa_demangle allocates with malloc, so the result is released with free; the mangled name is
  // used if it fails.
  const std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  // Keeps what follows the last "::", so tav::Minimap gives Minimap.
  const auto colons = name.rfind("::");
  return colons == std::string::npos ? name : name.substr(colons + 2);
}

} // namespace tav
