#pragma once
// Held bodies far from everything that could touch them leave Box2D's world.
//
// A held (kinematic) body only ever touches bodies that forces move, and the
// trigger pass finds its triggers wherever it is; so one that is far from
// every such body, and from every body that carries a trigger, costs Box2D
// a step for nothing (an island of its own, its fixtures kept in step with
// the broad phase). It is parked: its Box2D body is disabled and LoneMotion
// moves it exactly as the step would have. Before anything can come within
// reach it goes back, where Box2D would have had it.
//
// A body is parked only in a step whose velocity was set (the traffic sets
// every car's each step), when Box2D's sleep timer is known to have started
// again; a body that comes back after steps of standing unset may fall asleep
// a few steps later than it would have, which nothing can tell from where it is.
//
// A parked body waits in a second Box2D world that is never stepped: Box2D's
// step takes scratch room for every body in its world, enabled or not, from
// a fixed stack, and a town of thousands of parked cars would outgrow it and
// call malloc every step. Its fixtures go with it, so its shapes and the
// collider entries that name them hold while it is away. On its way back it
// is made again, disabled, and enabled as before; Box2D puts a new body at
// the head of its list of bodies, so a car that comes back is met before the
// bodies made after it, where an enabled one kept its place.

#include "engine/physics/physics_entries.hpp"

#include <memory>
#include <vector>

namespace tav::physics {

class Parking {
public:
  /// Parks bodies out of `world`, the one that is stepped.
  explicit Parking(b2World& world) : world_(world) { moving_.reserve(8); }

  /// Parked bodies that something could reach soon go back into Box2D's
  /// world; called once everything stands where the game put it.
  void unpark_near(const std::vector<std::unique_ptr<BodyEntry>>& bodies);
  /// The parked bodies through a step of `h` seconds, as Box2D took the rest.
  static void step_parked(const std::vector<std::unique_ptr<BodyEntry>>& bodies, float h);
  /// Held bodies out of reach of everything leave Box2D's world.
  void park_far(const std::vector<std::unique_ptr<BodyEntry>>& bodies, float h);
  void unpark(BodyEntry& e);
  /// Works out again what a parked body's fixtures reach, after they changed.
  static void refit(BodyEntry& e);

private:
  struct Watcher {
    b2Vec2 at;
    float reach = 0.0F;
  };
  void find_watchers(const std::vector<std::unique_ptr<BodyEntry>>& bodies);
  /// The body made again, disabled, in `to`, with its fixtures (in the same
  /// order, their entries told); the old one is destroyed.
  b2Body* move(b2Body& from, b2World& to);
  /// Room in the lot for `held` bodies, taken now rather than by a later park.
  void make_room(std::size_t held);

  [[nodiscard]] bool within(const BodyEntry& e, float reach, float margin) const;

  b2World& world_;
  b2World lot_{b2Vec2(0.0F, 0.0F)}; ///< where parked bodies wait; never stepped
  std::vector<Watcher> watchers_;   ///< bodies that could touch a held one: forced, or carrying triggers
  std::vector<b2Fixture*> moving_;  ///< a body's fixtures while it moves between worlds
  std::vector<b2Body*> making_;     ///< the bodies made to take room, while they stand
  std::size_t room_ = 0;            ///< bodies the lot has taken room for
};

} // namespace tav::physics
