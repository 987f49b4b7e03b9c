#include "client/audio_synth.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace tav::client {

namespace {
constexpr double two_pi = 6.283185307179586;
/// Seconds the engine and tyres take to follow a change of the drive: quick, but no click.
constexpr double drive_easing = 0.06;
/// What tyres hold sideways before they sing, m/s², and how much more until they scream.
constexpr float grip_start = 4.0F;
constexpr float grip_span = 4.0F;
/// A hard stop squeals from this speed on, fully from the one after.
constexpr float braking_from_kmh = 12.0F;
constexpr float braking_full_kmh = 35.0F;
constexpr float kmh_per_ms = 3.6F;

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

float ease(float now, float target, float share) { return now + (target - now) * share; }

// A calm arpeggio in C major, eight notes a bar, two bars round.
constexpr std::array<double, 16> melody{261.6, 329.6, 392.0, 523.3, 392.0, 329.6, 261.6, 329.6,
                                        220.0, 261.6, 329.6, 440.0, 329.6, 261.6, 196.0, 246.9};
// In seconds; the sixteen notes come round every 4 seconds.
constexpr double note_length = 0.25;
} // namespace

Sound sound_for_clip(std::string_view clip) {
  if (has(clip, "click") || has(clip, "button")) {
    return Sound::click;
  }
  if (has(clip, "pick") || has(clip, "board") || has(clip, "chime")) {
    return Sound::chime;
  }
  if (has(clip, "till") || has(clip, "fare")) {
    return Sound::till;
  }
  if (has(clip, "crash") || has(clip, "hit")) {
    return Sound::crash;
  }
  if (has(clip, "engine")) {
    return Sound::engine;
  }
  if (has(clip, "tyre")) {
    return Sound::tyres;
  }
  if (has(clip, "ambience")) {
    return Sound::ambience;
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
  case Sound::till:
    return 0.9;
  case Sound::crash:
    return 0.7;
  case Sound::engine:
  case Sound::tyres:
  case Sound::ambience:
  case Sound::music:
    return 1e300;
  case Sound::blip:
    return 0.12;
  }
  return 0.0;
}

float tyre_squeal(float kmh, float yaw_rate, float brake) {
  const float sideways = kmh / kmh_per_ms * std::abs(yaw_rate);
  const float turning = std::clamp((sideways - grip_start) / grip_span, 0.0F, 1.0F);
  const float stopping =
      std::clamp(brake, 0.0F, 1.0F) *
      std::clamp((kmh - braking_from_kmh) / (braking_full_kmh - braking_from_kmh), 0.0F, 1.0F);
  return std::max(turning, stopping);
}

double engine_hz(const DriveSound& drive) {
  // A small single cylinder: a low idle that climbs with the road speed, a
  // little higher still while the throttle is open.
  return 30.0 + std::clamp(static_cast<double>(drive.kmh), 0.0, 200.0) * 2.0 +
         std::clamp(static_cast<double>(drive.throttle), 0.0, 1.0) * 6.0;
}

float Voice::next(double rate) {
  const double t = time;
  time += 1.0 / rate;
  if (loop && sound_length(sound) < 1e299 && time >= sound_length(sound)) {
    time = 0.0;
  }
  switch (sound) {
  case Sound::click:
    return static_cast<float>(sine(1800.0, t) * std::exp(-t * 90.0)) * 0.6F * gain;
  case Sound::chime: {
    const double second = t > 0.15 ? sine(1318.5, t) * std::exp(-(t - 0.15) * 6.0) : 0.0;
    return static_cast<float>((sine(880.0, t) * std::exp(-t * 6.0) + second) * 0.3) * gain;
  }
  case Sound::till: {
    // The drawer's clack, then the bell.
    const float clack = t < 0.03 ? white_noise(noise) * 0.5F : 0.0F;
    const double bell_t = t - 0.08;
    const double bell =
        bell_t > 0.0
            ? (sine(2093.0, bell_t) * 0.5 + sine(2637.0, bell_t) * 0.35 + sine(4186.0, bell_t) * 0.15) *
                  std::exp(-bell_t * 5.0)
            : 0.0;
    return (clack + static_cast<float>(bell * 0.3)) * gain;
  }
  case Sound::crash: {
    // Noise for the crumple and a low thump, both louder for a harder knock.
    low = ease(low, white_noise(noise), 0.35F);
    const double thump = sine(55.0, t) * std::exp(-t * 14.0);
    return (low * static_cast<float>(std::exp(-t * 6.0)) * 0.9F + static_cast<float>(thump * 0.5)) * gain;
  }
  case Sound::engine: {
    drive.kmh = ease(drive.kmh, target.kmh, static_cast<float>(1.0 / (drive_easing * rate)));
    drive.throttle = ease(drive.throttle, target.throttle, static_cast<float>(1.0 / (drive_easing * rate)));
    drive.heard = ease(drive.heard, target.heard, static_cast<float>(1.0 / (drive_easing * rate)));
    phase = std::fmod(phase + engine_hz(drive) / rate, 1.0);
    // A sawtooth with a little of its octave, and a burst of rough noise at
    // each firing: a small motor's rasp.
    const double saw = 2.0 * phase - 1.0;
    const float firing = phase < 0.15 ? white_noise(noise) * 0.25F : 0.0F;
    const float loudness = 0.10F + 0.07F * drive.throttle + 0.05F * std::min(drive.kmh / 50.0F, 1.0F);
    return (static_cast<float>(saw * 0.6 + std::sin(two_pi * phase * 2.0) * 0.2) + firing) * loudness *
           drive.heard * gain;
  }
  case Sound::tyres: {
    drive.squeal =
        ease(drive.squeal, target.squeal * target.heard, static_cast<float>(1.0 / (drive_easing * rate)));
    if (drive.squeal < 1e-3F) {
      return 0.0F;
    }
    // A wavering whine over hiss.
    const double hz = 1050.0 + 40.0 * sine(7.0, t);
    phase = std::fmod(phase + hz / rate, 1.0);
    low = ease(low, white_noise(noise), 0.5F);
    const float level = drive.squeal * std::sqrt(drive.squeal) * 0.22F;
    return (static_cast<float>(std::sin(two_pi * phase)) * 0.7F + low * 0.3F) * level * gain;
  }
  case Sound::ambience: {
    // The town far off: a low rumble that swells and falls, and now and then a bird.
    low = ease(low, white_noise(noise), 0.04F);
    const double swell = 0.75 + 0.25 * sine(0.07, t);
    const double in_call = std::fmod(t, 5.3);
    const double bird = in_call < 0.12 ? sine(3200.0 + 2500.0 * in_call, t) * std::exp(-in_call * 20.0) : 0.0;
    return (low * static_cast<float>(swell) * 0.3F + static_cast<float>(bird * 0.02)) * gain;
  }
  case Sound::music: {
    const auto note = static_cast<std::size_t>(t / note_length) % melody.size();
    const double in_note = std::fmod(t, note_length);
    const double envelope = std::exp(-in_note * 5.0);
    return static_cast<float>((sine(melody[note], t) * 0.7 + sine(melody[note] / 2.0, t) * 0.3) * envelope *
                              0.15) *
           gain;
  }
  case Sound::blip:
    return static_cast<float>(sine(660.0, t) * std::exp(-t * 30.0)) * 0.3F * gain;
  }
  return 0.0F;
}

bool Voice::finished() const { return !loop && time >= sound_length(sound); }

} // namespace tav::client
