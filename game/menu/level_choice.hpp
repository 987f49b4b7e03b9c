#pragma once
// What choosing a level writes, apart from the menu's own widgets: the
// targets the level plays against. The menu's buttons call these, and so can
// anything that starts a level without the menu (the simulator's ride driver).

#include "game/state/setting_values.hpp"
#include "platform/process.hpp"

#include <cstdint>

namespace tav::game {

/// Career level `level`: the stars held so far against its target (outside
/// the ten levels the previous target stays), capped at the target.
void choose_career_targets(Process& process, std::int32_t level);

/// Challenge level `level`: no drops yet of `level`, and its time on the
/// clock and in the menu's `ttv`.
void choose_challenge_targets(Process& process, std::int32_t level);

/// Starts level `number` of `mode` without the menu, as the menu's level
/// choice would: the first run's settings if the store has none, the stored
/// mode and level number, the targets, full speed, and the level scene asked
/// for (the next frame loads it). Every way into a level that skips the menu
/// (the simulator, the desktop client's --level, the ride driver) goes here.
/// Returns false when the level scene cannot be loaded.
bool start_level(Process& process, GameMode mode, std::int32_t number);

} // namespace tav::game
