// Box2D times every step for its profile (b2World::GetProfile), which the
// game never reads: about seventeen clock reads a step and several more per
// awake island, a fifth of a town frame. The library calls these three
// members through its procedure linkage table, so defining them here, in
// every program that links the engine, replaces them without rebuilding it.

#include <box2d/b2_timer.h>

b2Timer::b2Timer() = default;

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const { return 0.0F; }
