#pragma once
// Audio models. Sources say what plays; the host's AudioOutput makes it heard
// (the headless one stays silent).

#include "platform/component.hpp"

#include <string>

namespace tav {

class AudioSource;

/// Host side of audio; the headless host uses NullAudioOutput.
class AudioOutput {
public:
  virtual ~AudioOutput() = default;
  virtual void play(const AudioSource& source) = 0;
  virtual void stop(const AudioSource& source) = 0;
  virtual void set_master_volume(float volume) = 0;
};

class NullAudioOutput final : public AudioOutput {
public:
  void play(const AudioSource& /*source*/) override {}
  void stop(const AudioSource& /*source*/) override {}
  void set_master_volume(float /*volume*/) override {}
};

/// Process-wide audio state: the master volume every source is heard at.
class Audio {
public:
  explicit Audio(AudioOutput& output) : output_(&output) {}
  [[nodiscard]] float master_volume() const { return volume_; }
  /// 0 silent to 1 full.
  void set_master_volume(float volume);
  [[nodiscard]] AudioOutput& output() const { return *output_; }
  void set_output(AudioOutput& output) { output_ = &output; }

private:
  AudioOutput* output_;
  float volume_ = 1.0F;
};

class AudioSource final : public ComponentOf<AudioSource> {
public:
  std::string clip;
  bool loop = false;
  bool play_on_create = false;
  /// 0 to 1: how loud it plays, taken when it starts (a crash as hard as the knock).
  float volume = 1.0F;

  void play();
  void stop();
  [[nodiscard]] bool playing() const { return playing_; }

  void on_create() override;

  static constexpr auto fields() {
    return std::tuple{field("clip", &AudioSource::clip), field("loop", &AudioSource::loop),
                      field("play_on_create", &AudioSource::play_on_create),
                      field("volume", &AudioSource::volume), field("playing", &AudioSource::playing_)};
  }

private:
  bool playing_ = false;
};

} // namespace tav
