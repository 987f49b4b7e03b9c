#pragma once
// The ground plane as Box2D sees it: world x is Box2D x, world z is Box2D y,
// and a turn to the right about the world's up axis is a clockwise (negative)
// Box2D angle, because looking down the up axis mirrors the plane.

#include "platform/math.hpp"
#include "platform/physics.hpp"

#include <box2d/box2d.h>

#include <cmath>

namespace tav::physics {

inline b2Vec2 to_plane(Vec3 v) { return {v.x, v.z}; }
inline Vec3 from_plane(b2Vec2 v, float y = 0.0F) { return {v.x, y, v.y}; }

/// Heading about the up axis, radians, 0 facing +z, positive towards +x.
inline float yaw_of(Quat rotation) { return heading_of(rotation * Vec3(0.0F, 0.0F, 1.0F)); }
inline Quat yaw_rotation(float yaw) { return heading_rotation(yaw); }

inline float to_angle(float yaw) { return -yaw; }
inline float from_angle(float angle) { return -angle; }

/// b2Cross of plane vectors, as a turn to the right.
inline float turning_moment(b2Vec2 arm, b2Vec2 force) { return -b2Cross(arm, force); }

} // namespace tav::physics
