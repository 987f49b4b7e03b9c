#pragma once
// The game's sounds, made from numbers: a clip name picks a voice and the
// voice makes its samples one at a time, so no sound files ship. Names are
// matched by the word they contain: click or button, pick or board or chime,
// crash or hit, engine, music; anything else is a short blip.

#include <cstdint>
#include <string_view>

namespace tav::client {

enum class Sound : std::uint8_t { click, chime, crash, engine, music, blip };

[[nodiscard]] Sound sound_for_clip(std::string_view clip);

/// How long a sound lasts once, in seconds; engine and music go on for ever.
[[nodiscard]] double sound_length(Sound sound);

/// One playing sound: its time so far and, for the engine, the speed it follows.
struct Voice {
  Sound sound = Sound::blip;
  bool loop = false;
  double time = 0.0;  ///< seconds since it started
  double phase = 0.0; ///< oscillator phase of the engine, 0 to 1
  std::uint32_t noise = 0x9E3779B9U;

  /// The next sample, -1 to 1, at `rate` samples a second; `engine_kmh` sets the hum's pitch.
  float next(double rate, float engine_kmh);
  /// True once a sound that does not loop has played to its end.
  [[nodiscard]] bool finished() const;
};

} // namespace tav::client
