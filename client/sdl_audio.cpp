/*
 * Keeps a list of voices keyed by their source's address. The game's side edits it in play, stop
 * and sync, while SDL's callback advances the voices in mix_into and sums them into one mono float
 * stream. The device lock guards the list, the volume and the engine speed between the two. A zero
 * device means opening failed, and then no callback runs.
 */
#include "client/sdl_audio.hpp"

#include "platform/object.hpp"

#include <SDL.h>

#include <algorithm>

namespace tav::client {

namespace {
// Holds SDL's device lock for a scope, so the callback cannot run meanwhile. A zero device is
// skipped.
class DeviceLock {
public:
  explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) {
    if (device_ != 0) {
      SDL_LockAudioDevice(device_);
    }
  }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;
  ~DeviceLock() {
    if (device_ != 0) {
      SDL_UnlockAudioDevice(device_);
    }
  }

private:
  SDL_AudioDeviceID device_;
};
} // namespace

SdlAudioOutput::SdlAudioOutput() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    silence_ = std::string("no audio: ") + SDL_GetError();
    return;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = 44100;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  wanted.callback = &SdlAudioOutput::mix;
  wanted.userdata = this;
  SDL_AudioSpec got{};
  // The last argument allows no format changes, so SDL converts for the hardware and the callback
  // can count on mono floats.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
  if (device_ == 0) {
    silence_ = std::string("no audio device: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  rate_ = got.freq;
  // A device opens paused: the callback starts only here, once rate_ is set.
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudioOutput::~SdlAudioOutput() {
  if (device_ != 0) {
    // Closing ends the callback before the members it reads are destroyed.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SdlAudioOutput::play(const AudioSource& source) {
  const DeviceLock lock(device_);
  std::erase_if(playing_, [&](const Playing& p) { return p.source == &source; });
  playing_.push_back({&source, Voice{sound_for_clip(source.clip), source.loop}});
}

void SdlAudioOutput::stop(const AudioSource& source) {
  const DeviceLock lock(device_);
  std::erase_if(playing_, [&](const Playing& p) { return p.source == &source; });
}

void SdlAudioOutput::set_master_volume(float volume) {
  const DeviceLock lock(device_);
  volume_ = volume;
}

void SdlAudioOutput::sync(const World& world, float engine_kmh) {
  live_.clear();
  for (const AudioSource* source : world.find_all<AudioSource>()) {
    if (source->playing() && source->enabled()) {
      live_.push_back(source);
    }
  }
  // The world is searched before locking, so that walk does not hold up the audio thread.
  const DeviceLock lock(device_);
  engine_kmh_ = engine_kmh;
  // A one-shot voice runs to its end even if its source has gone; only loops are checked against
  // live_.
  std::erase_if(playing_, [&](const Playing& p) {
    return p.voice.finished() ||
           (p.voice.loop && std::find(live_.begin(), live_.end(), p.source) == live_.end());
  });
}

void SdlAudioOutput::mix(void* self, Uint8* stream, int bytes) {
  static_cast<SdlAudioOutput*>(self)->mix_into(reinterpret_cast<float*>(stream),
                                               bytes / static_cast<int>(sizeof(float)));
}

void SdlAudioOutput::mix_into(float* out, int samples) {
  // SDL2 does not clear the buffer, and the voices are added to it.
  std::fill(out, out + samples, 0.0F);
  for (Playing& p : playing_) {
    for (int i = 0; i < samples && !p.voice.finished(); ++i) {
      out[i] += p.voice.next(rate_, engine_kmh_) * volume_;
    }
  }
  // Voices can sum past full scale: two at 0.7 make 1.4, cut to 1.
  for (int i = 0; i < samples; ++i) {
    out[i] = std::clamp(out[i], -1.0F, 1.0F);
  }
}

} // namespace tav::client
