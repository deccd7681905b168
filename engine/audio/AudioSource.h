#pragma once
// Plays clips from a point in the scene. Play() plays the source's own clip
// (replacing what it played before, looping when Loop is set); PlayOneShot()
// adds an overlapping sound that ends by itself. A positioned source
// (SpatialBlend 1) fades with its distance to the AudioListener, between
// MinDistance (full volume) and MaxDistance, and pans left or right.
//
// Priority (AudioPriority: 0 matters most, 256 least) decides who keeps a
// mixing channel when all are busy; a one-shot may bring its own.
//
// Template fields: "Clip" (resource path), "Volume", "Loop", "PlayOnAwake",
// "Mute", "SpatialBlend", "MinDistance", "MaxDistance", "Rolloff"
// ("Logarithmic" | "Linear"), "Priority".
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace eng {

enum class AudioRolloffType { Logarithmic = 0, Linear = 1 };

class AudioSource : public Component {
 public:
  std::string ClipPath;
  float Volume = 1;
  bool Loop = false;
  bool PlayOnAwake = false;
  bool Mute = false;
  float SpatialBlend = 0;  // 0: heard everywhere alike; 1: positioned
  float MinDistance = 1;
  float MaxDistance = 50;
  AudioRolloffType Rolloff = AudioRolloffType::Logarithmic;
  int Priority = 128;

  static void Reflect(TypeInfo& t);

  const AudioClipPtr& Clip() const { return _clip; }
  void SetClip(AudioClipPtr clip);
  void SetVolume(float v);

  void Play();
  void Stop();  // stops every sound of the source, one-shots included
  void Pause();
  void UnPause();
  // priority < 0: the source's own.
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1, int priority = -1);

  // The source's own clip is playing (not paused, not finished).
  bool IsPlaying() const;
  bool IsPaused() const { return _paused; }
  // Sounds of this source still playing, one-shots included.
  int PlayingVoiceCount() const;
  // The one-shots still playing, oldest first: which clip, at which priority.
  struct OneShotPlaying {
    std::string Clip;  // the clip's name
    int Priority = 0;
  };
  std::vector<OneShotPlaying> PlayingOneShots() const;
  // Seconds into the own clip (wrapping when looping); 0 when stopped.
  float Time() const;
  // The gain and pan the own clip is mixed with now (volume, distance,
  // listener volume, mute); for one-shots multiply by their volume scale.
  float CurrentGain() const;
  float CurrentPan() const;

  // Distance gain of a positioned sound.
  static float DistanceGain(AudioRolloffType rolloff, float distance, float minDistance, float maxDistance);

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;
  ~AudioSource() override;

  // Called by the mixer once per frame.
  void MixUpdate();

 private:
  struct Voice {
    uint64_t Id = 0;
    AudioClipPtr Clip;
    int Channel = -1;
    double Started = 0;     // clock when it started, shifted by pauses
    double PausedAt = 0;
    bool Loop = false;
    float Scale = 1;
    int Priority = 128;
  };
  bool Finished(const Voice& v, double now) const;
  void ReleaseTails(double now);
  void StartVoice(Voice& v);
  void EndVoice(Voice& v);
  void Apply(Voice& v);
  void ComputeMix(float& gain, float& pan) const;

  AudioClipPtr _clip;
  std::unique_ptr<Voice> _main;
  std::vector<Voice> _oneShots;
  // Over on the playback clock, their channels released a little later: the
  // device may still be mixing the last buffer (in real time), or be far
  // behind the clock (a fixed-step run outpaces it) and would keep them busy.
  std::vector<Voice> _tails;
  bool _paused = false;
  bool _registered = false;
};

}  // namespace eng
