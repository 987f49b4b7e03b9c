/*
 * Mixes the voices of playing sources into one mono stream on SDL's audio thread, while the game
 * thread starts, stops and steers them. The voice list and the volume are shared between the two
 * threads, so the game thread touches them only under DeviceLock. Once a frame sync compares the
 * world's sources with the voices, drops those that are over, starts missing loops and hands
 * vehicles' drive values to the looping ones.
 */
#include "client/sdl_audio.hpp"

#include "platform/object.hpp"
#include "platform/physics.hpp"
#include "platform/vehicle.hpp"

#include <SDL.h>

#include <algorithm>

namespace tav::client {

namespace {
// While it is held SDL does not run the callback, so mix_into needs no lock itself. Without a
// device there is no callback, and nothing is locked.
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
  // playing_ and live_ never outgrow this, so they do not reallocate; sources_ can, in a world
  // with more than 128 sources.
  playing_.reserve(most_voices);
  live_.reserve(most_voices);
  sources_.reserve(4 * most_voices);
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
  // With no changes allowed (the last 0), SDL converts to the device's format itself, so the
  // callback can count on mono floats.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
  if (device_ == 0) {
    silence_ = std::string("no audio device: ") + SDL_GetError();
    // Undone here because the destructor quits the subsystem only when a device was opened.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  rate_ = got.freq;
  // SDL opens devices paused; the callback starts running from here.
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudioOutput::~SdlAudioOutput() {
  if (device_ != 0) {
    // Closing ends the callback before the voices it reads are destroyed.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

// Looks first for the source's own voice, then for a free place, then for a voice that does not
// loop. If all 32 places hold loops of other sources, the new sound is dropped.
void SdlAudioOutput::start(const AudioSource& source) {
  Voice voice = Voice::of(sound_for_clip(source.clip), source.loop, std::clamp(source.volume, 0.0F, 1.0F));
  auto same =
      std::find_if(playing_.begin(), playing_.end(), [&](const Playing& p) { return p.source == &source; });
  if (same == playing_.end() && playing_.size() < most_voices) {
    playing_.push_back({&source, voice});
    return;
  }
  if (same == playing_.end()) {
    same = std::find_if(playing_.begin(), playing_.end(), [](const Playing& p) { return !p.voice.loop; });
  }
  if (same != playing_.end()) {
    // Drives carry over, so a vehicle's engine started again does not fall to idle for a moment.
    voice.drive = same->voice.drive;
    voice.target = same->voice.target;
    *same = {&source, voice};
  }
}

void SdlAudioOutput::play(const AudioSource& source) {
  const DeviceLock lock(device_);
  start(source);
}

void SdlAudioOutput::stop(const AudioSource& source) {
  const DeviceLock lock(device_);
  std::erase_if(playing_, [&](const Playing& p) { return p.source == &source; });
}

void SdlAudioOutput::set_master_volume(float volume) {
  const DeviceLock lock(device_);
  volume_ = volume;
}

// The list holds plain pointers, so it has to be renewed before sync reads through them; a changed
// world or liveness count triggers that.
void SdlAudioOutput::refresh_sources(const World& world) {
  if (&world == world_ && world.liveness_changes() == liveness_) {
    return;
  }
  world_ = &world;
  liveness_ = world.liveness_changes();
  // Walked over the objects in place: a list of them made anew would be an
  // allocation each time anything in the level is shown or hidden.
  sources_.clear();
  for (const Object* object : world.objects()) {
    const AudioSource* source = object->get<AudioSource>();
    if (source != nullptr && !object->is_pending_destroy() && object->active_in_hierarchy()) {
      sources_.push_back(source);
    }
  }
}

namespace {
/// What the engine and tyres of `source` follow: its vehicle's, heard only for the one the player drives.
DriveSound drive_of(const AudioSource& source) {
  // The vehicle is looked for on the parent of the source's object; without one the drive values
  // stay at their defaults.
  const Object* owner = source.object().parent();
  const VehicleController* vehicle = owner == nullptr ? nullptr : owner->get<VehicleController>();
  if (vehicle == nullptr) {
    return {};
  }
  const RigidBody* body = owner->get<RigidBody>();
  const float yaw_rate = body == nullptr ? 0.0F : body->angular_velocity();
  return {vehicle->speed_kmh, std::clamp(vehicle->throttle, 0.0F, 1.0F),
          tyre_squeal(vehicle->speed_kmh, yaw_rate, vehicle->brake),
          vehicle->player_controlled ? 1.0F : 0.0F};
}
} // namespace

// The world is read before the lock is taken, so the audio thread is not held up by the walk.
void SdlAudioOutput::sync(const World& world) {
  refresh_sources(world);
  live_.clear();
  for (const AudioSource* source : sources_) {
    if (source->playing() && source->enabled() && source->object().active_in_hierarchy() &&
        live_.size() < most_voices) {
      live_.push_back({source, source->loop ? drive_of(*source) : DriveSound{}});
    }
  }
  const DeviceLock lock(device_);
  // One-shot voices play to their end even if their source has gone, as only its address is
  // compared.
  std::erase_if(playing_, [&](const Playing& p) {
    return p.voice.finished() ||
           (p.voice.loop &&
            std::none_of(live_.begin(), live_.end(), [&](const Live& l) { return l.source == p.source; }));
  });
  for (const Live& l : live_) {
    if (!l.source->loop) {
      continue;
    }
    auto playing = std::find_if(playing_.begin(), playing_.end(),
                                [&](const Playing& p) { return p.source == l.source; });
    if (playing == playing_.end()) {
      start(*l.source);
      // Searched again because start may have added the voice, replaced another or found no place
      // for it.
      playing = std::find_if(playing_.begin(), playing_.end(),
                             [&](const Playing& p) { return p.source == l.source; });
    }
    if (playing != playing_.end()) {
      playing->voice.target = l.drive;
    }
  }
}

void SdlAudioOutput::mix(void* self, Uint8* stream, int bytes) {
  // The size comes in bytes: 4096 bytes are 1024 floats, and with one channel each float is one
  // sample.
  static_cast<SdlAudioOutput*>(self)->mix_into(reinterpret_cast<float*>(stream),
                                               bytes / static_cast<int>(sizeof(float)));
}

void SdlAudioOutput::mix_into(float* out, int samples) {
  // Voices are added onto the buffer, so it must begin at silence.
  std::fill(out, out + samples, 0.0F);
  for (Playing& p : playing_) {
    for (int i = 0; i < samples && !p.voice.finished(); ++i) {
      out[i] += p.voice.next(rate_) * volume_;
    }
  }
  // Clamped only after all voices are summed: two at 0.7 make 1.4, which goes out as 1.
  for (int i = 0; i < samples; ++i) {
    out[i] = std::clamp(out[i], -1.0F, 1.0F);
  }
}

} // namespace tav::client
