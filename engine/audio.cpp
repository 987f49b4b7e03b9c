/*
 * Clamps the master volume to 0 to 1 and hands play and stop requests to the audio output,
 * updating the source's playing flag first.
 */
#include "platform/audio.hpp"

#include "platform/process.hpp"

#include <algorithm>

namespace tav {

void Audio::set_master_volume(float volume) {
  volume_ = std::clamp(volume, 0.0F, 1.0F);
  output_->set_master_volume(volume_);
}

void AudioSource::play() {
  playing_ = true;
  process().audio().output().play(*this);
}

void AudioSource::stop() {
  playing_ = false;
  process().audio().output().stop(*this);
}

void AudioSource::on_create() {
  if (play_on_create) {
    play();
  }
}

} // namespace tav
