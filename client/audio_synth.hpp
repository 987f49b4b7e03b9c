#pragma once
// The game's sounds, made from numbers: a clip name picks a voice and the
// voice makes its samples one at a time, so no sound files ship. Names are
// matched by the word they contain: click or button, pick or board or chime,
// till or fare, crash or hit, engine, tyre, ambience, music; anything else is
// a short blip. The engine and the tyres follow the drive of their vehicle
// (DriveSound), eased sample by sample so a frame's jump never clicks.

#include <cstdint>
#include <string_view>

namespace tav::client {

enum class Sound : std::uint8_t { click, chime, till, crash, engine, tyres, ambience, music, blip };

[[nodiscard]] Sound sound_for_clip(std::string_view clip);

/// How long a sound lasts once, in seconds; the engine, tyres, ambience and music go on for ever.
[[nodiscard]] double sound_length(Sound sound);

/// What the engine and the tyres of one vehicle follow.
struct DriveSound {
  float kmh = 0.0F;      ///< speed, either way
  float throttle = 0.0F; ///< 0 to 1
  float squeal = 0.0F;   ///< 0 to 1: how hard the tyres are worked (a sharp turn, a hard stop)
  float heard = 0.0F;    ///< 0 to 1: 0 for a vehicle nobody drives
  friend bool operator==(const DriveSound&, const DriveSound&) = default;
};

/// The squeal of tyres on a vehicle going `kmh` that turns at `yaw_rate`
/// (radians a second) with `brake` (0 to 1) held: sideways pull near what
/// tyres hold, or a hard stop from speed.
[[nodiscard]] float tyre_squeal(float kmh, float yaw_rate, float brake);

/// One playing sound: its time so far and, for the engine and the tyres, the drive they follow.
struct Voice {
  Sound sound = Sound::blip;
  bool loop = false;
  float gain = 1.0F;  ///< 0 to 1, as loud as its source asked when it started
  DriveSound target;  ///< what the drive is heading for
  DriveSound drive;   ///< what it is now, eased toward the target
  double time = 0.0;  ///< seconds since it started
  double phase = 0.0; ///< oscillator phase of the engine or the squeal, 0 to 1
  float low = 0.0F;   ///< a one-pole filter's state, for the noises
  std::uint32_t noise = 0x9E3779B9U;

  /// A voice at its start.
  [[nodiscard]] static Voice of(Sound sound, bool loop = false, float gain = 1.0F) {
    Voice v;
    v.sound = sound;
    v.loop = loop;
    v.gain = gain;
    return v;
  }

  /// The next sample, -1 to 1, at `rate` samples a second.
  float next(double rate);
  /// True once a sound that does not loop has played to its end.
  [[nodiscard]] bool finished() const;
};

/// The engine's note in hertz at this drive: what its pitch follows.
[[nodiscard]] double engine_hz(const DriveSound& drive);

} // namespace tav::client
