#pragma once
// What both kinds of stop do with their figures and the vehicle: place a
// figure where a point stands, start or end its walk.

#include "platform/animation.hpp"
#include "platform/nav.hpp"
#include "platform/object.hpp"

#include <string_view>

namespace tav::game {

/// Where and how `point` stands in the world, `figure` stands.
inline void place_at(Object& figure, const Object& point) {
  figure.set_world_position(point.world_position());
  figure.set_world_rotation(point.world_rotation());
}

/// Sends `figure` walking to `point` (a man plays his "walk" clip, a woman
/// sets her animator's "walk").
inline void start_walk(Object& figure, const Object* point) {
  if (auto* clips = figure.get<ClipAnimation>()) {
    clips->play("walk");
  }
  if (auto* animator = figure.get<Animator>()) {
    animator->set_bool("walk", true);
  }
  if (auto* agent = figure.get<NavAgent>(); agent != nullptr && point != nullptr) {
    agent->set_destination(point->world_position());
  }
}

/// The walk is cut off: `figure` stands idle at `home`, hidden until its stop wakes.
inline void end_walk(Object& figure, const Object* home) {
  if (auto* clips = figure.get<ClipAnimation>()) {
    clips->play("idle");
  }
  if (auto* animator = figure.get<Animator>()) {
    animator->set_bool("walk", false);
  }
  if (auto* agent = figure.get<NavAgent>()) {
    agent->clear_destination();
  }
  if (home != nullptr) {
    place_at(figure, *home);
  }
  figure.set_active(false);
}

} // namespace tav::game
