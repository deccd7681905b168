/*
 * Plays sounds for a game object: one main voice, which Play restarts, and one-shots that may
 * overlap, each addressed in the mixer by channel and voice id. Whether a voice is still playing
 * follows from AudioSystem's clock, its start time and its clip's length, not from the mixer.
 * MixUpdate has to run regularly: it moves finished voices to _tails, where they keep their
 * channel a little longer, and refreshes gain and pan of the others.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace eng {

DB_REGISTER_COMPONENT(AudioSource);

void AudioSource::Reflect(TypeInfo& t) {
  // The data key "Clip" holds a resource path; Awake loads the sound from it unless a clip was set
  // before.
  t.Field("Clip", &AudioSource::ClipPath)
      .Field("Volume", &AudioSource::Volume)
      .Field("Loop", &AudioSource::Loop)
      .Field("PlayOnAwake", &AudioSource::PlayOnAwake)
      .Field("Mute", &AudioSource::Mute)
      .Field("SpatialBlend", &AudioSource::SpatialBlend)
      .Field("MinDistance", &AudioSource::MinDistance)
      .Field("MaxDistance", &AudioSource::MaxDistance)
      .Enum("Rolloff", &AudioSource::Rolloff, {{"Logarithmic", 0}, {"Linear", 1}})
      .Field("Priority", &AudioSource::Priority);
}

float AudioSource::DistanceGain(AudioRolloffType rolloff, float d, float minD, float maxD) {
  if (!std::isfinite(d)) return 0;
  minD = std::max(minD, 1e-3f);
  maxD = std::max(maxD, minD);
  if (d <= minD) return 1;
  // With limits 1 and 11 the linear curve gives 0.5 at distance 6 and 0 from 11 on. With limits 1
  // and 10 the logarithmic one gives 0.25 at 4 and stays at 0.1 beyond 10, so it never falls
  // silent.
  if (rolloff == AudioRolloffType::Linear) {
    if (d >= maxD || maxD <= minD) return 0;
    return 1.f - (d - minD) / (maxD - minD);
  }
  // Inverse distance, held at its value at MaxDistance beyond it.
  return minD / std::min(d, maxD);
}

// A voice already running keeps the clip it started with; the new one is heard from the next Play.
void AudioSource::SetClip(AudioClipPtr clip) { _clip = std::move(clip); }
void AudioSource::SetVolume(float v) { Volume = std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }

void AudioSource::Awake() {
  if (!ClipPath.empty() && !_clip) {
    _clip = Resources::Load<AudioClip>(ClipPath);
    if (!_clip) Log::Error("audio source '" + Name() + "': no sound at '" + ClipPath + "'");
  }
  AudioSystem::RegisterSource(this);
  _registered = true;
  if (PlayOnAwake) Play();
}

// Enabling again does not restart the sound, as PlayOnAwake is read only in Awake.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  Stop();
  AudioSystem::UnregisterSource(this);
  _registered = false;
}

// Covers a source that goes away without OnDestroy. After OnDestroy the voices are gone and
// _registered is false, so nothing is done twice.
AudioSource::~AudioSource() {
  if (_main) EndVoice(*_main);
  for (auto& v : _oneShots) EndVoice(v);
  for (auto& v : _tails) EndVoice(v);
  if (_registered) AudioSystem::UnregisterSource(this);
}

void AudioSource::StartVoice(Voice& v) {
  AudioSystem::Init();
  if (!_registered) {
    AudioSystem::RegisterSource(this);
    _registered = true;
  }
  v.Id = AudioSystem::NextVoiceId();
  v.Started = AudioSystem::Clock();
  float gain, pan;
  ComputeMix(gain, pan);
  // The channel starts at its proper gain, so the first moments are not too loud; Apply then adds
  // the pan.
  v.Channel = AudioSystem::StartChannel(*v.Clip, v.Loop, v.Id, v.Priority, gain * v.Scale);
  Apply(v);
}

void AudioSource::EndVoice(Voice& v) {
  AudioSystem::StopChannel(v.Channel, v.Id);
  v.Channel = -1;
}

void AudioSource::Play() {
  if (!_clip) return;
  if (_main) EndVoice(*_main);
  _paused = false;
  _main = std::make_unique<Voice>();
  _main->Clip = _clip;
  _main->Loop = Loop;
  _main->Priority = Priority;
  StartVoice(*_main);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale, int priority) {
  if (!clip) return;
  Voice v;
  v.Clip = clip;
  v.Priority = priority < 0 ? Priority : priority;
  v.Scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.f) : 0.f;
  StartVoice(v);
  if (_paused) {
    // A one-shot started on a paused source waits at its beginning. Started at 10 and resumed at
    // 14, it gets 14 as its start, so none of it counts as played.
    v.PausedAt = v.Started;
    AudioSystem::PauseChannel(v.Channel, v.Id, true);
  }
  _oneShots.push_back(std::move(v));
}

void AudioSource::Stop() {
  if (_main) EndVoice(*_main);
  _main.reset();
  for (auto& v : _oneShots) EndVoice(v);
  _oneShots.clear();
  for (auto& v : _tails) EndVoice(v);
  _tails.clear();
  _paused = false;
}

void AudioSource::Pause() {
  if (_paused) return;
  _paused = true;
  const double now = AudioSystem::Clock();
  auto pause = [&](Voice& v) {
    v.PausedAt = now;
    AudioSystem::PauseChannel(v.Channel, v.Id, true);
  };
  // Tails are left alone: by the clock they have already ended.
  if (_main) pause(*_main);
  for (auto& v : _oneShots) pause(v);
}

void AudioSource::UnPause() {
  if (!_paused) return;
  _paused = false;
  const double now = AudioSystem::Clock();
  auto resume = [&](Voice& v) {
    // Moves the start by the length of the pause. Started at 10, paused at 12 and resumed at 20,
    // the voice now starts at 18 and has still played 2 seconds.
    v.Started += now - v.PausedAt;
    AudioSystem::PauseChannel(v.Channel, v.Id, false);
  };
  if (_main) resume(*_main);
  for (auto& v : _oneShots) resume(v);
}

bool AudioSource::Finished(const Voice& v, double now) const {
  if (v.Loop) return false;
  const double t = (_paused ? v.PausedAt : now) - v.Started;
  return t >= static_cast<double>(v.Clip->Length());
}

bool AudioSource::IsPlaying() const { return _main && !_paused && !Finished(*_main, AudioSystem::Clock()); }

// Unlike IsPlaying, this counts paused voices too; tails are not counted.
int AudioSource::PlayingVoiceCount() const {
  const double now = AudioSystem::Clock();
  int n = (_main && !Finished(*_main, now)) ? 1 : 0;
  for (auto& v : _oneShots) n += Finished(v, now) ? 0 : 1;
  return n;
}

std::vector<AudioSource::OneShotPlaying> AudioSource::PlayingOneShots() const {
  const double now = AudioSystem::Clock();
  std::vector<OneShotPlaying> out;
  for (auto& v : _oneShots)
    if (!Finished(v, now)) out.push_back({v.Clip->Name(), v.Priority});
  return out;
}

float AudioSource::Time() const {
  if (!_main) return 0;
  const float len = _main->Clip->Length();
  const double t = (_paused ? _main->PausedAt : AudioSystem::Clock()) - _main->Started;
  if (len <= 0) return 0;
  // A looping 2 second clip reads 1 after 5 seconds. Without Loop the time holds at the clip's
  // length until MixUpdate retires the voice, then reads 0.
  if (_main->Loop) return static_cast<float>(std::fmod(t, static_cast<double>(len)));
  return static_cast<float>(std::min(t, static_cast<double>(len)));
}

void AudioSource::ComputeMix(float& gain, float& pan) const {
  gain = Mute ? 0.f : std::clamp(Volume, 0.f, 1.f);
  pan = 0;
  const float blend = std::clamp(SpatialBlend, 0.f, 1.f);
  AudioListener* listener = AudioListener::Current();
  Transform* self = GetTransform();
  if (blend > 0 && listener && self) {
    Vec3 d = self->Position() - listener->GetTransform()->Position();
    float dist = glm::length(d);
    // Blends between full gain and the distance gain: a distance gain of 0.25 at blend 0.5 gives
    // 0.625.
    gain *= 1.f + (DistanceGain(Rolloff, dist, MinDistance, MaxDistance) - 1.f) * blend;
    // At almost no distance there is no direction to divide out, so the sound stays centred.
    if (dist > 1e-4f) pan = blend * glm::dot(d / dist, listener->GetTransform()->Right());
  }
  gain *= AudioListener::Volume();
}

float AudioSource::CurrentGain() const {
  float g, p;
  ComputeMix(g, p);
  return g;
}

float AudioSource::CurrentPan() const {
  float g, p;
  ComputeMix(g, p);
  return p;
}

void AudioSource::Apply(Voice& v) {
  if (v.Channel < 0) return;
  float g, p;
  ComputeMix(g, p);
  AudioSystem::MixChannel(v.Channel, v.Id, g * v.Scale, p);
}

void AudioSource::ReleaseTails(double now) {
  // Longer than the device's buffer (1024 frames, 23 ms): a real-time device
  // has always played a sound to its end by then.
  constexpr double C_TailSeconds = 0.1;
  std::erase_if(_tails, [&](Voice& v) {
    // A 2 second clip started at 10 keeps its channel until 12.1.
    if (now - v.Started < static_cast<double>(v.Clip->Length()) + C_TailSeconds) return false;
    EndVoice(v);
    return true;
  });
}

void AudioSource::MixUpdate() {
  const double now = AudioSystem::Clock();
  if (_main && Finished(*_main, now)) {
    // The device may still hold the last buffered samples when the clock says the sound is over;
    // stopping the channel here would clip its end.
    _tails.push_back(std::move(*_main));
    _main.reset();
  }
  // Running one-shots stay in front in their start order; over marks the first finished one.
  auto over = std::stable_partition(_oneShots.begin(), _oneShots.end(), [&](const Voice& v) { return !Finished(v, now); });
  std::move(over, _oneShots.end(), std::back_inserter(_tails));
  _oneShots.erase(over, _oneShots.end());
  ReleaseTails(now);
  if (_main) Apply(*_main);
  for (auto& v : _oneShots) Apply(v);
}

}  // namespace eng
