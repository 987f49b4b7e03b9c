#pragma once
// The desktop AudioOutput: SDL2 audio playing the procedural voices of
// audio_synth.hpp. Each source plays one voice at a time; playing it again
// starts it over. The mixer runs on SDL's audio thread, so every change to
// the voices happens with the device locked; it has room for a fixed number
// of voices, taken once, so neither it nor a steady frame allocates. Without
// an audio device (a machine with no sound, a test under Xvfb) it stays
// silent, as the headless output does.

#include "client/audio_synth.hpp"
#include "platform/audio.hpp"
#include "platform/world.hpp"

#include <SDL_audio.h>

#include <cstdint>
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

  /// Once a frame: the engines and tyres follow their vehicles, a looping
  /// source that plays is heard (one made playing while the output was not
  /// told), and a looping voice whose source is gone or no longer playing stops.
  void sync(const World& world);

  [[nodiscard]] bool heard() const { return device_ != 0; }
  /// Why there is no sound, when there is none.
  [[nodiscard]] const std::string& silence_reason() const { return silence_; }

  /// Most voices heard at once; a sound started past them takes the place of the oldest that ends by itself.
  static constexpr std::size_t most_voices = 32;

private:
  struct Playing {
    const AudioSource* source; ///< compared only, never read: the source may be gone
    Voice voice;
  };
  struct Live {
    const AudioSource* source;
    DriveSound drive;
  };
  static void mix(void* self, Uint8* stream, int bytes);
  void mix_into(float* out, int samples);
  /// Starts `source`'s voice over, or a new one for it; the device is locked.
  void start(const AudioSource& source);
  void refresh_sources(const World& world);

  SDL_AudioDeviceID device_ = 0;
  double rate_ = 44100.0;
  float volume_ = 1.0F;
  std::vector<Playing> playing_;
  std::vector<const AudioSource*> sources_; ///< the world's sources, taken again when its liveness moves
  std::vector<Live> live_;                  ///< reused by sync
  const World* world_ = nullptr;
  std::uint64_t liveness_ = 0;
  std::string silence_;
};

} // namespace tav::client
