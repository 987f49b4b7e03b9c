#pragma once
// The game's time scales. Delayed calls, routines and the game's clocks count
// scaled time, so a result or a pause slows them instead of stopping the
// frame loop; every way out of a result or a pause sets `play` first.

namespace tav::game::time_scale {

inline constexpr float play = 1.0F;           ///< play and the menu
inline constexpr float after_result = 0.001F; ///< a level won, failed or timed out
inline constexpr float paused = 0.0001F;      ///< the pause panel, the app in the background
inline constexpr float second_pause = 1e-9F;  ///< the second pause panel

} // namespace tav::game::time_scale
