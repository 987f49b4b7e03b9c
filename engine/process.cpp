#include "platform/process.hpp"

#include "engine/ads/simulated_ad_networks.hpp"
#include "platform/field_hash.hpp"
#include "platform/hash.hpp"
#include "platform/nav.hpp"
#include "platform/physics.hpp"
#include "platform/vehicle.hpp"

#include <algorithm>

namespace tav {

Process::Process(std::unique_ptr<Store> store, ProcessOptions options)
    : store_(std::move(store)), clock_(options.frame_time), random_(options.seed), world_(*this),
      vehicle_hooks_(std::make_unique<VehicleHooks>()), scheduler_(world_, clock_, log_), audio_(null_audio_),
      park_far_bodies_(options.park_far_bodies) {
  make_ad_networks(options);
}

Process::Process(const StoreOpener& open, ProcessOptions options)
    : store_(open(log_)), clock_(options.frame_time), random_(options.seed), world_(*this),
      vehicle_hooks_(std::make_unique<VehicleHooks>()), scheduler_(world_, clock_, log_), audio_(null_audio_),
      park_far_bodies_(options.park_far_bodies) {
  make_ad_networks(options);
}

void Process::make_ad_networks(const ProcessOptions& options) {
  // AppLovin reports to whichever component answers its event operation,
  // as a phone's SDK sends its messages to a named object; the game
  // registers no listener.
  ads_.set_networks(engine::make_ad_networks(options.ads, options.seed, [this](const std::string& text) {
    const OperationArg arg{text};
    Component* receiver = nullptr;
    for (const Object* object : world_.objects()) {
      for (const auto& c : object->components()) {
        if (receiver == nullptr && !object->is_pending_destroy() &&
            c->accepts(applovin_event_operation, arg)) {
          receiver = c.get();
        }
      }
    }
    if (receiver != nullptr) {
      receiver->call(applovin_event_operation, arg);
    }
  }));
}

Process::~Process() {
  save_now(); // a clean exit tries once more, whatever the retry gap
  // Components go before the scheduler so no routine outlives its owner's
  // teardown order by accident.
  world_.unload_everything();
}

PhysicsWorld& Process::physics_world() {
  if (!physics_) {
    physics_ = std::make_unique<PhysicsWorld>(park_far_bodies_);
  }
  return *physics_;
}

void Process::unload_physics() {
  if (!physics_) {
    return;
  }
  physics_->forget_dead();
  if (physics_->empty()) {
    physics_.reset();
  }
}

NavSystem& Process::nav_system() {
  if (!nav_) {
    nav_ = std::make_unique<NavSystem>();
  }
  return *nav_;
}

void Process::unload_nav() {
  if (!nav_) {
    return;
  }
  nav_->forget_dead();
  if (nav_->empty()) {
    nav_.reset();
  }
}

void Process::set_vehicle_hooks(std::unique_ptr<VehicleHooks> hooks) {
  vehicle_hooks_ = hooks ? std::move(hooks) : std::make_unique<VehicleHooks>();
}

void Process::commit_store() {
  if (saving_failed_ && clock_.frame() < next_save_attempt_) {
    return; // pending writes wait; they go out with the next attempt
  }
  save_now();
}

bool Process::save_now() {
  // Retrying a failing disk every frame only fills the log and the disk's
  // queue: the gap doubles up to about a second, and any success resets it.
  constexpr std::uint64_t longest_retry_gap = 64;
  try {
    store_->commit();
    if (saving_failed_) {
      saving_failed_ = false;
      retry_gap_ = 1;
      log_.warning("settings saved again");
    }
    return true;
  } catch (const StoreError& e) {
    // Pending writes stay queued; one line when it starts failing, not sixty a second.
    if (!saving_failed_) {
      saving_failed_ = true;
      log_.warning(std::string("settings not saved, retrying: ") + e.what());
    }
    next_save_attempt_ = clock_.frame() + retry_gap_;
    retry_gap_ = std::min(retry_gap_ * 2, longest_retry_gap);
    return false;
  }
}

// The frame, in order (docs/ARCHITECTURE.md explains each step):
//   0. the ad networks deliver what they have to say since the last frame
//   1. a scene load asked for during the previous frame takes effect
//   2. creation steps still owed, then first-frame steps
//   3. fixed physics steps of scaled time, each with its contacts
//   4. per-frame steps, then the navigation pass walks every agent
//   5. delayed calls, repeating calls and routines that are due, by deadline
//   6. after-frame steps, then routines waiting for the end of the frame
//   7. deferred destroys
//   8. the frame's store writes are committed in one transaction
void Process::frame() {
  const int physics_steps = clock_.begin_frame();
  ads_.networks().simulation().deliver(clock_.unscaled_time(), clock_.frame());
  input_.top_strips = ads_.networks().simulation().top_strips();
  if (scenes_.apply_pending(*this)) {
    checkpoint_wanted_ = true; // a level left, or one begun: what it saved so far goes into the file
  }
  world_.run_first_frames();
  for (int i = 0; i < physics_steps; ++i) {
    world_.run_physics_step();
    if (physics_) {
      physics_->step(static_cast<float>(Clock::physics_step));
    }
  }
  world_.run_frame();
  if (nav_) {
    nav_->step(static_cast<float>(clock_.delta_time()));
  }
  scheduler_.fire_due();
  world_.run_after_frame();
  scheduler_.fire_end_of_frame();
  world_.flush_destroyed();
  input_.end_frame();
  commit_store();
  if (checkpoint_wanted_ && !saving_failed_) {
    checkpoint_wanted_ = false;
    try {
      store_->checkpoint();
    } catch (const StoreError& e) {
      // What was committed is still safe in the log; the next moment that matters tries again.
      log_.warning(std::string("settings: saved, but not yet moved out of the log: ") + e.what());
    }
  }
}

void Process::written_from_outside() {
  ++outside_writes_;
  world_.wake_all();
  if (nav_) {
    nav_->destinations_changed();
  }
}

void Process::request_quit() {
  commit_store();
  quit_requested_ = true;
}

void Process::send_to_background(bool going_away) {
  in_background_ = going_away;
  world_.run_background(going_away);
}

std::uint64_t Process::state_hash() {
  StateHasher h;
  h.add(static_cast<std::uint64_t>(clock_.frame()));
  h.add(clock_.time());
  h.add(clock_.unscaled_time());
  h.add(clock_.time_scale());
  for (const std::uint64_t word : random_.state()) {
    h.add(word);
  }
  h.add(static_cast<std::int32_t>(scenes_.active_index()));
  for (const auto& [key, value] : store_->entries()) {
    h.add(key);
    h.add(static_cast<std::int32_t>(value.index()));
    std::visit([&h](const auto& v) { h.add(v); }, value);
  }
  for (Record* record : globals_.all()) {
    h.add(record->name());
    record->hash_fields(h);
  }
  h.add(render_.skybox ? std::string_view{render_.skybox->name} : std::string_view{});
  h.add(render_.ambient_sky_color.r);
  h.add(render_.ambient_sky_color.g);
  h.add(render_.ambient_sky_color.b);
  h.add(render_.fog);
  h.add(audio_.master_volume());
  for (const std::string_view call : ads_.calls()) {
    h.add(call);
  }
  h.add(static_cast<std::uint64_t>(scheduler_.pending_calls()));
  h.add(static_cast<std::uint64_t>(scheduler_.running_routines()));
  for (const Object* object : world_.objects()) {
    h.add(object->name());
    h.add(object->tag());
    h.add(object->active_self());
    const Transform& t = object->transform();
    hash_value(h, t.position);
    hash_value(h, t.scale);
    h.add(t.rotation[0], t.rotation[1]);
    h.add(t.rotation[2], t.rotation[3]);
    for (const auto& c : object->components()) {
      h.add(c->enabled());
      c->hash_fields(h);
    }
  }
  return h.value();
}

} // namespace tav
