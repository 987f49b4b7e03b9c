#pragma once
// One run of the app. The Process owns every piece of process-wide state: the
// store, the world and its scenes, the scheduler, the clock, the random
// source, the log, the records of the game's process-wide fields, and the
// models a host fills or reads. There are no mutable C++ statics, so a test
// can start as many fresh processes as it likes.

#include "platform/ads.hpp"
#include "platform/android.hpp"
#include "platform/audio.hpp"
#include "platform/globals.hpp"
#include "platform/input.hpp"
#include "platform/log.hpp"
#include "platform/random.hpp"
#include "platform/render.hpp"
#include "platform/scenes.hpp"
#include "platform/scheduler.hpp"
#include "platform/store.hpp"
#include "platform/time.hpp"
#include "platform/world.hpp"

#include <cstdint>
#include <functional>
#include <memory>

namespace tav {

class NavSystem;
class PhysicsWorld;
class VehicleHooks;

struct ProcessOptions {
  std::uint64_t seed = 1;
  double frame_time = 1.0 / 60.0;    ///< unscaled seconds per frame
  AdProfile ads = AdProfile::script; ///< how the simulated ad networks fill
  /// Held bodies far from anything that could touch them leave the physics
  /// engine's world for a while (off: every body is stepped by it, as a
  /// check that nothing the game sees depends on which).
  bool park_far_bodies = true;
};

class Process {
public:
  Process(std::unique_ptr<Store> store, ProcessOptions options = {});
  /// For stores that report to the process log (the SQLite store): `open`
  /// receives the log and may throw StoreError, which ends the construction.
  using StoreOpener = std::function<std::unique_ptr<Store>(Log&)>;
  Process(const StoreOpener& open, ProcessOptions options = {});
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  /// A clean exit: commits what is pending, then tears the world down.
  ~Process();

  [[nodiscard]] Store& store() { return *store_; }
  [[nodiscard]] World& world() { return world_; }
  [[nodiscard]] const World& world() const { return world_; }
  [[nodiscard]] SceneManager& scenes() { return scenes_; }
  [[nodiscard]] Scheduler& scheduler() { return scheduler_; }
  [[nodiscard]] Clock& clock() { return clock_; }
  [[nodiscard]] const Clock& clock() const { return clock_; }
  [[nodiscard]] Random& random() { return random_; }
  [[nodiscard]] Log& log() { return log_; }
  [[nodiscard]] Globals& globals() { return globals_; }
  [[nodiscard]] RenderSettings& render() { return render_; }
  [[nodiscard]] Audio& audio() { return audio_; }
  [[nodiscard]] Input& input() { return input_; }
  [[nodiscard]] const Input& input() const { return input_; }
  /// The ad networks, their configuration and the log of placements called.
  [[nodiscard]] AdServices& ads() { return ads_; }
  [[nodiscard]] const AdServices& ads() const { return ads_; }
  /// The loaded scene's rigid-body world, made by its first body or collider.
  [[nodiscard]] PhysicsWorld& physics_world();
  /// The physics world if the scene has one, else nullptr.
  [[nodiscard]] PhysicsWorld* physics() { return physics_.get(); }
  /// Called by the World when a scene goes: its physics world goes with it
  /// (unless kept objects still have bodies in it).
  void unload_physics();
  /// The loaded scene's navigation pass, made by its first agent.
  [[nodiscard]] NavSystem& nav_system();
  /// The navigation pass if the scene has agents, else nullptr.
  [[nodiscard]] NavSystem* nav() { return nav_.get(); }
  /// Called by the World when a scene goes: the navigation pass goes with it
  /// (unless kept objects still have agents in it).
  void unload_nav();
  /// What the game decides at the vehicle package's hook points.
  [[nodiscard]] VehicleHooks& vehicle_hooks() { return *vehicle_hooks_; }
  void set_vehicle_hooks(std::unique_ptr<VehicleHooks> hooks);
  [[nodiscard]] AndroidServices& android() { return android_; }
  [[nodiscard]] const AndroidServices& android() const { return android_; }

  /// The game asked to end: what is pending in the store is committed now,
  /// and the host ends its main loop after this frame with status 0.
  void request_quit();
  [[nodiscard]] bool quit_requested() const { return quit_requested_; }

  /// Runs one frame in the order written down in docs/ARCHITECTURE.md.
  void frame();
  /// A host wrote the game's state from outside (a field, a record): what
  /// rests or is skipped until something changes looks again.
  void written_from_outside();
  /// How many times a host has written from outside: what keeps worked-out
  /// values between steps throws them away when this moves on.
  [[nodiscard]] std::uint64_t outside_writes() const { return outside_writes_; }
  /// The app left the screen (true) or came back (false).
  void send_to_background(bool going_away);
  [[nodiscard]] bool in_background() const { return in_background_; }

  /// Commits the store's pending writes now, whatever the retry gap after
  /// earlier failures; false (and the saving-failed state) when it failed.
  bool save_now();
  /// True while the store's commits keep failing: the player's progress is
  /// not being saved, and the game's notices say so.
  [[nodiscard]] bool saving_failed() const { return saving_failed_; }

  /// Asks for a store checkpoint after this frame's commit (Store::checkpoint):
  /// a level's result is moved out of the log at once. A scene change asks
  /// for one by itself.
  void request_checkpoint() { checkpoint_wanted_ = true; }

  /// A hash of the whole process state, for determinism checks.
  [[nodiscard]] std::uint64_t state_hash();

private:
  void commit_store();
  void make_ad_networks(const ProcessOptions& options);

  Log log_; // first in, last out: the store reports to it while closing
  std::unique_ptr<Store> store_;
  Clock clock_;
  Random random_;
  World world_;
  std::unique_ptr<PhysicsWorld> physics_; // after the world: it goes first
  std::unique_ptr<NavSystem> nav_;        // the same
  std::unique_ptr<VehicleHooks> vehicle_hooks_;
  Scheduler scheduler_;
  SceneManager scenes_;
  Globals globals_;
  RenderSettings render_;
  NullAudioOutput null_audio_;
  Audio audio_;
  bool park_far_bodies_ = true; ///< given to each level's physics world
  Input input_;
  AdServices ads_;
  AndroidServices android_;
  bool in_background_ = false;
  bool saving_failed_ = false;
  bool checkpoint_wanted_ = false;
  std::uint64_t next_save_attempt_ = 0; ///< frame of the next commit after a failure
  std::uint64_t retry_gap_ = 1;         ///< frames until the next attempt; doubles per failure
  bool quit_requested_ = false;
  std::uint64_t outside_writes_ = 0;
};

} // namespace tav
