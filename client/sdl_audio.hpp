#pragma once
// The desktop AudioOutput: SDL2 audio playing the procedural voices of
// audio_synth.hpp. Each source plays one voice at a time; playing it again
// starts it over. The mixer runs on SDL's audio thread, so every change to
// the voices happens with the device locked. Without an audio device (a
// machine with no sound, a test under Xvfb) it stays silent, as the
// headless output does.

#include "client/audio_synth.hpp"
#include "platform/audio.hpp"
#include "platform/world.hpp"

#include <SDL_audio.h>

#include <string>
#include <vector>

namespace tav::client {

class SdlAudioOutput final : public AudioOutput {
public:
  SdlAudioOutput();
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;
  ~SdlAudioOutput() override;

  void play(const AudioSource& source) override;
  void stop(const AudioSource& source) override;
  void set_master_volume(float volume) override;

  /// Once a frame: the hum follows `engine_kmh`, and a looping voice whose
  /// source is gone or no longer playing stops.
  void sync(const World& world, float engine_kmh);

  [[nodiscard]] bool heard() const { return device_ != 0; }
  /// Why there is no sound, when there is none.
  [[nodiscard]] const std::string& silence_reason() const { return silence_; }

private:
  struct Playing {
    const AudioSource* source; ///< compared only, never read: the source may be gone
    Voice voice;
  };
  static void mix(void* self, Uint8* stream, int bytes);
  void mix_into(float* out, int samples);

  SDL_AudioDeviceID device_ = 0;
  double rate_ = 44100.0;
  float volume_ = 1.0F;
  float engine_kmh_ = 0.0F;
  std::vector<Playing> playing_;
  std::vector<const AudioSource*> live_; ///< reused by sync
  std::string silence_;
};

} // namespace tav::client
