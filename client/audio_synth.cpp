/*
 * Computes each sound from sines, a sawtooth or noise, shaped by decaying exponentials instead of
 * recorded samples. sound_for_clip chooses the sound for a Voice, whose next must then be called
 * once per output sample, because each call moves its time on by one sample. finished compares
 * that time with sound_length, the same length at which a looping short sound starts again.
 */
#include "client/audio_synth.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace tav::client {

namespace {
constexpr double two_pi = 6.283185307179586;

bool has(std::string_view name, std::string_view word) { return name.find(word) != std::string_view::npos; }

double sine(double hz, double t) { return std::sin(two_pi * hz * t); }

// A xorshift generator, scaled to about -1 to 1. The state must not be zero: zero maps to itself,
// and the output would stick at -1.
float white_noise(std::uint32_t& state) {
  state ^= state << 13U;
  state ^= state >> 17U;
  state ^= state << 5U;
  return static_cast<float>(state) / 2147483648.0F - 1.0F;
}

// A calm arpeggio in C major, eight notes a bar, two bars round.
constexpr std::array<double, 16> melody{261.6, 329.6, 392.0, 523.3, 392.0, 329.6, 261.6, 329.6,
                                        220.0, 261.6, 329.6, 440.0, 329.6, 261.6, 196.0, 246.9};
// In seconds; the sixteen notes come round every 4 seconds.
constexpr double note_length = 0.25;
} // namespace

// The first match wins and case counts: "pickup_hit" is a chime, not a crash.
Sound sound_for_clip(std::string_view clip) {
  if (has(clip, "click") || has(clip, "button")) {
    return Sound::click;
  }
  if (has(clip, "pick") || has(clip, "board") || has(clip, "chime")) {
    return Sound::chime;
  }
  if (has(clip, "crash") || has(clip, "hit")) {
    return Sound::crash;
  }
  if (has(clip, "engine")) {
    return Sound::engine;
  }
  if (has(clip, "music")) {
    return Sound::music;
  }
  return Sound::blip;
}

double sound_length(Sound sound) {
  switch (sound) {
  case Sound::click:
    return 0.05;
  case Sound::chime:
    return 0.7;
  case Sound::crash:
    return 0.6;
  case Sound::engine:
  case Sound::music:
    // Too large for a voice's time to reach, so finished stays false even without loop.
    return 1e300;
  case Sound::blip:
    return 0.12;
  }
  return 0.0;
}

float Voice::next(double rate, float engine_kmh) {
  const double t = time;
  time += 1.0 / rate;
  // Only the next sample starts from zero; this one still uses the time taken above.
  if (loop && sound != Sound::engine && sound != Sound::music && time >= sound_length(sound)) {
    time = 0.0;
  }
  switch (sound) {
  case Sound::click:
    return static_cast<float>(sine(1800.0, t) * std::exp(-t * 90.0)) * 0.6F;
  case Sound::chime: {
    // The second note enters at 0.15 s over the fading first. Without the test its exponential
    // would be above 1 before that moment.
    const double second = t > 0.15 ? sine(1318.5, t) * std::exp(-(t - 0.15) * 6.0) : 0.0;
    return static_cast<float>((sine(880.0, t) * std::exp(-t * 6.0) + second) * 0.3);
  }
  case Sound::crash:
    return white_noise(noise) * static_cast<float>(std::exp(-t * 7.0)) * 0.7F;
  case Sound::engine: {
    // 50 km/h gives 38 + 55 = 93 Hz; the clamp keeps the pitch between 38 and 258 Hz.
    const double hz = 38.0 + std::clamp(static_cast<double>(engine_kmh), 0.0, 200.0) * 1.1;
    // Phase is added up step by step, not worked out from the time, so a change of speed bends the
    // pitch without a jump in the wave.
    phase = std::fmod(phase + hz / rate, 1.0);
    // A soft sawtooth with a little of its octave: a small motor's hum.
    const double saw = 2.0 * phase - 1.0;
    return static_cast<float>((saw * 0.6 + std::sin(two_pi * phase * 2.0) * 0.4) * 0.18);
  }
  case Sound::music: {
    // At 1.1 s this is note 4 (392 Hz); at 4.1 s the index 16 wraps to 0.
    const auto note = static_cast<std::size_t>(t / note_length) % melody.size();
    const double in_note = std::fmod(t, note_length);
    // Starts again at 1 with each note and falls to about 0.29 by its end.
    const double envelope = std::exp(-in_note * 5.0);
    return static_cast<float>((sine(melody[note], t) * 0.7 + sine(melody[note] / 2.0, t) * 0.3) * envelope *
                              0.15);
  }
  case Sound::blip:
    return static_cast<float>(sine(660.0, t) * std::exp(-t * 30.0)) * 0.3F;
  }
  return 0.0F;
}

bool Voice::finished() const { return !loop && time >= sound_length(sound); }

} // namespace tav::client
