#pragma once
// A sound in memory: 16-bit PCM at its own rate and channel count. Clips come
// from WAV or OGG files or from sound recipes (see SoundRecipe.h), loaded by
// resource path through Resources::Load<AudioClip>("Audios/xigua"):
//   assets/<path>.wav | .ogg   a recorded file, else
//   assets/Sounds/<path>.json  a recipe, rendered at load.
// The mixer's copy in the device format is made on first play.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"

struct Mix_Chunk;

namespace eng {

class AudioClip {
 public:
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  static std::shared_ptr<AudioClip> FromPcm16(std::string name, int frequency, int channels,
                                              std::vector<int16_t> interleaved);
  // Mono float samples in [-1, 1].
  static std::shared_ptr<AudioClip> FromSamples(std::string name, int frequency, const std::vector<float>& mono);
  static std::shared_ptr<AudioClip> FromWav(std::string name, const std::vector<uint8_t>& bytes, std::string* error);
  // OGG needs the mixer's decoder, so it loads only while an audio device is open.
  static std::shared_ptr<AudioClip> FromOgg(std::string name, const std::vector<uint8_t>& bytes, std::string* error);
  static std::shared_ptr<AudioClip> FromRecipe(std::string name, const Json& recipe, std::string* error);
  // The resource path lookup above; absent when nothing is there. Bad data is
  // logged as an error and also answers absent.
  static std::shared_ptr<AudioClip> Load(const std::string& path);

  const std::string& Name() const { return _name; }
  int Frequency() const { return _frequency; }
  int Channels() const { return _channels; }
  int64_t Samples() const { return _channels > 0 ? static_cast<int64_t>(_pcm.size()) / _channels : 0; }
  float Length() const { return _frequency > 0 ? static_cast<float>(Samples()) / _frequency : 0.f; }
  const std::vector<int16_t>& Pcm() const { return _pcm; }
  // Level measures over all samples, full scale = 1.
  float Rms() const;
  float Peak() const;

  // The mixer's chunk in the device format (made on first use); null without a device.
  Mix_Chunk* Chunk();
  void DropChunk();

 private:
  AudioClip() = default;
  std::string _name;
  int _frequency = 0;
  int _channels = 0;
  std::vector<int16_t> _pcm;
  std::vector<uint8_t> _devicePcm;
  Mix_Chunk* _chunk = nullptr;
  uint64_t _chunkGeneration = 0;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace eng
