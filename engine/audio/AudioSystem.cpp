/*
 * Runs one SDL_mixer device for the whole program and hands its channels to sounds, with silence
 * as the fallback when nothing opens. A source asks StartChannel for a channel under a voice id,
 * then passes that id with the channel number to each later call, which does nothing once the
 * channel has gone to another voice. Update, hooked to the render hook by the first Init, calls
 * MixUpdate on the registered sources. The per-channel arrays in the shared state are filled when
 * the mixer opens and emptied by Shutdown.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {
namespace {

// Mixer state: the device (or silence), which voice owns each mixing channel,
// the volume and pan last sent per channel, and every live source.
// Depends on SDL2 audio and SDL2_mixer; main thread only.
struct AudioState {
  bool Initialised = false;
  bool HasDevice = false;
  bool SdlAudio = false;
  bool Hooked = false;
  Subscription UpdateSub, ShutdownSub;  // for the whole run once hooked
  bool WarnedBusy = false;
  std::string Driver = "none";
  int Frequency = 0;
  uint64_t Generation = 1;
  // Ids start at 1 because 0 in Owners marks a channel without a voice. Shutdown leaves this
  // counter running, so an id from before it cannot match a voice started after reopening.
  uint64_t NextVoice = 1;
  std::vector<uint64_t> Owners;
  std::vector<int> LastVolume;
  std::vector<int> LastPan;  // pan * 1000
  std::vector<int> Priority;  // of the voice that owns the channel
  std::vector<float> Gain;    // that voice's last mixed gain
  AudioCounters Counters;
  std::vector<AudioSource*> Sources;  // a source gone while Update runs leaves a null, closed after it
  bool Updating = false;
};
AudioState& A() {
  static AudioState a;
  return a;
}

// Rejects -1, SDL_mixer's answer when no channel can be had, and, with Owners emptied by Shutdown,
// every number while the mixer is closed.
bool Valid(int ch) { return ch >= 0 && ch < static_cast<int>(A().Owners.size()); }

// The channel whose sound matters least, if it matters less than a new sound
// of this priority and gain (a quieter one of the same priority gives way).
int GiveWay(int priority, float gain) {
  auto& a = A();
  int worst = -1;
  for (int ch = 0; ch < static_cast<int>(a.Owners.size()); ++ch) {
    const size_t i = static_cast<size_t>(ch);
    if (worst < 0) {
      worst = ch;
      continue;
    }
    const size_t w = static_cast<size_t>(worst);
    // With channels at priority and gain (128, 0.5), (200, 0.9) and (200, 0.3), the third ends up
    // worst; a full tie keeps the lower channel number.
    if (a.Priority[i] > a.Priority[w] || (a.Priority[i] == a.Priority[w] && a.Gain[i] < a.Gain[w])) worst = ch;
  }
  if (worst < 0) return -1;
  const size_t w = static_cast<size_t>(worst);
  // Strict on both tests, so an equal sound never displaces the one playing. Against a worst of
  // (200, 0.3), a new sound at 200 with gain 0.4 gets the channel and one with 0.3 does not.
  if (a.Priority[w] > priority || (a.Priority[w] == priority && a.Gain[w] < gain)) return worst;
  return -1;
}

bool OpenMixer(const AudioSystemOptions& o) {
  if (Mix_OpenAudioDevice(o.Frequency, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) return false;
  auto& a = A();
  int freq = 0, chans = 0;
  Uint16 fmt = 0;
  Mix_QuerySpec(&freq, &fmt, &chans);
  a.Frequency = freq;
  // The arrays below take the size SDL_mixer reports, so a channel number indexes them directly.
  // At least one channel is asked for, since zero would free them all and a negative number only
  // queries.
  int n = Mix_AllocateChannels(std::max(1, o.MixChannels));
  a.Owners.assign(static_cast<size_t>(n), 0);
  a.LastVolume.assign(static_cast<size_t>(n), -1);
  a.LastPan.assign(static_cast<size_t>(n), 0);
  a.Priority.assign(static_cast<size_t>(n), AudioPriority::Lowest);
  a.Gain.assign(static_cast<size_t>(n), 0.f);
  const char* d = SDL_GetCurrentAudioDriver();
  a.Driver = d ? d : "unknown";
  a.HasDevice = true;
  return true;
}

}  // namespace

void AudioSystem::Init(const AudioSystemOptions& o) {
  auto& a = A();
  if (a.Initialised) return;
  // Set before any device is tried, so a failed opening counts as initialised too: later calls
  // return at once until Shutdown.
  a.Initialised = true;
  // Shutdown leaves Hooked set, so opening again does not subscribe a second time and run Update
  // twice a frame.
  if (!a.Hooked) {
    a.Hooked = true;
    a.UpdateSub = Engine::RenderHook().Subscribe([] { AudioSystem::Update(); });
    a.ShutdownSub = Engine::ShutdownHook().Subscribe([] { AudioSystem::Shutdown(); });
  }
  if (o.NoDevice) {
    Log::Info("audio: running silent");
    return;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    // Copied now because the second attempt below can overwrite SDL's error text.
    std::string why = SDL_GetError();
    // No driver at all: the dummy driver still keeps the mixer running.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!ok) {
      Log::Info("audio: no audio driver (" + why + "), running silent");
      return;
    }
    Log::Info("audio: no audio driver (" + why + "), using the dummy driver");
  }
  a.SdlAudio = true;
  Mix_Init(MIX_INIT_OGG);
  if (OpenMixer(o)) return;
  std::string why = Mix_GetError();
  // No usable device: fall back to the dummy driver, which mixes into nothing.
  if (SDL_AudioInit("dummy") == 0 && OpenMixer(o)) {
    Log::Info("audio: no device (" + why + "), using the dummy driver");
    return;
  }
  Log::Info("audio: no device (" + why + "), running silent");
}

void AudioSystem::Shutdown() {
  auto& a = A();
  if (!a.Initialised) return;
  const AudioCounters& c = a.Counters;
  if (c.Started + c.Silent > 0)
    Log::Info("audio: " + std::to_string(c.Started) + " sounds played, " + std::to_string(c.Silent) + " silent (" +
              std::to_string(c.SilentAtHighest) + " of the highest priority), " + std::to_string(c.Cut) +
              " cut short for more important ones");
  a.Counters = {};
  if (a.HasDevice) {
    // Channels stop before the device closes, and the mixer closes before the SDL audio subsystem
    // beneath it is released.
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
  }
  if (a.SdlAudio) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  a.HasDevice = false;
  a.SdlAudio = false;
  a.Initialised = false;
  a.Driver = "none";
  a.Frequency = 0;
  a.WarnedBusy = false;
  ++a.Generation;
  a.Owners.clear();
  a.LastVolume.clear();
  a.LastPan.clear();
  a.Priority.clear();
  a.Gain.clear();
}

bool AudioSystem::IsInitialised() { return A().Initialised; }
bool AudioSystem::HasDevice() { return A().HasDevice; }
std::string AudioSystem::DriverName() { return A().Driver; }
int AudioSystem::DeviceFrequency() { return A().Frequency; }
double AudioSystem::Clock() { return Time::UnscaledTime(); }
uint64_t AudioSystem::ChunkGeneration() { return A().Generation; }
uint64_t AudioSystem::NextVoiceId() { return A().NextVoice++; }
AudioCounters AudioSystem::Counters() { return A().Counters; }
void AudioSystem::ResetCounters() { A().Counters = {}; }

int AudioSystem::PlayingSourceCount() {
  int n = 0;
  for (auto* s : A().Sources) n += s && s->PlayingVoiceCount() > 0 ? 1 : 0;
  return n;
}

int AudioSystem::PlayingVoiceCount() {
  int n = 0;
  for (auto* s : A().Sources) n += s ? s->PlayingVoiceCount() : 0;
  return n;
}

void AudioSystem::Update() {
  // The sources there when it began; one that goes meanwhile is skipped.
  auto& v = A().Sources;
  A().Updating = true;
  // The count is fixed and the list read by index because a source registered from within
  // MixUpdate may reallocate the vector; that source waits for the next frame.
  const size_t n = v.size();
  for (size_t i = 0; i < n; ++i)
    if (AudioSource* s = v[i]) s->MixUpdate();
  A().Updating = false;
  v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
}

void AudioSystem::RegisterSource(AudioSource* s) {
  auto& v = A().Sources;
  if (std::find(v.begin(), v.end(), s) == v.end()) v.push_back(s);
}

void AudioSystem::UnregisterSource(AudioSource* s) {
  auto& v = A().Sources;
  // Erasing during the loop would shift later sources down: with index 2 gone, the old 3 would
  // land there and miss its turn. A null keeps the positions until Update removes it.
  if (A().Updating) std::replace(v.begin(), v.end(), s, static_cast<AudioSource*>(nullptr));
  else v.erase(std::remove(v.begin(), v.end(), s), v.end());
}

// Tries a free channel first and looks for one to take over only when that fails. Without a device
// or a chunk it returns -1 before touching the counters, so those sounds are not in Silent.
int AudioSystem::StartChannel(AudioClip& clip, bool loop, uint64_t voiceId, int priority, float gain) {
  auto& a = A();
  if (!a.HasDevice) return -1;
  Mix_Chunk* chunk = clip.Chunk();
  if (!chunk) return -1;
  priority = std::clamp(priority, AudioPriority::Highest, AudioPriority::Lowest);
  int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (!Valid(ch)) {
    int victim = GiveWay(priority, gain);
    if (victim >= 0) {
      Mix_HaltChannel(victim);
      // From here the displaced voice's id no longer matches, so its later stop, pause or mix
      // calls cannot touch the new sound.
      a.Owners[static_cast<size_t>(victim)] = 0;
      ch = Mix_PlayChannel(victim, chunk, loop ? -1 : 0);
      ++a.Counters.Cut;
    }
  }
  if (!Valid(ch)) {
    ++a.Counters.Silent;
    if (priority == AudioPriority::Highest) ++a.Counters.SilentAtHighest;
    if (!a.WarnedBusy) Log::Info("audio: every mixing channel is busy; a sound plays silent");
    a.WarnedBusy = true;
    return -1;
  }
  ++a.Counters.Started;
  a.Owners[static_cast<size_t>(ch)] = voiceId;
  a.Priority[static_cast<size_t>(ch)] = priority;
  a.Gain[static_cast<size_t>(ch)] = gain;
  // No real volume equals -1, so the voice's first MixChannel sends its volume even if the
  // channel's previous sound had the same one.
  a.LastVolume[static_cast<size_t>(ch)] = -1;
  if (a.LastPan[static_cast<size_t>(ch)] != 0) {
    Mix_SetPanning(ch, 255, 255);
    a.LastPan[static_cast<size_t>(ch)] = 0;
  }
  return ch;
}

bool AudioSystem::OwnsChannel(int ch, uint64_t voiceId) {
  // The id stays in Owners after a sound ends by itself, so this tells who was last given the
  // channel, not whether it still sounds.
  return A().HasDevice && Valid(ch) && A().Owners[static_cast<size_t>(ch)] == voiceId;
}

void AudioSystem::StopChannel(int ch, uint64_t voiceId) {
  if (!OwnsChannel(ch, voiceId)) return;
  Mix_HaltChannel(ch);
  A().Owners[static_cast<size_t>(ch)] = 0;
}

void AudioSystem::PauseChannel(int ch, uint64_t voiceId, bool paused) {
  if (!OwnsChannel(ch, voiceId)) return;
  if (paused) Mix_Pause(ch);
  else Mix_Resume(ch);
}

void AudioSystem::MixChannel(int ch, uint64_t voiceId, float gain, float pan) {
  if (!OwnsChannel(ch, voiceId)) return;
  auto& a = A();
  const size_t i = static_cast<size_t>(ch);
  a.Gain[i] = std::clamp(gain, 0.f, 1.f);
  // Maps 0..1 to SDL_mixer's integer range of 0..128, so a gain of 0.5 gives 64. GiveWay compares
  // the unrounded gain stored above.
  int vol = static_cast<int>(std::lround(a.Gain[i] * MIX_MAX_VOLUME));
  if (vol != a.LastVolume[i]) {
    Mix_Volume(ch, vol);
    a.LastVolume[i] = vol;
  }
  pan = std::clamp(pan, -1.f, 1.f);
  // Compared in thousandths, so a smaller drift costs no call. A pan of 0.5 gives p = 500, left
  // 128 (127.5 rounded) and right 255.
  int p = static_cast<int>(std::lround(pan * 1000));
  if (p != a.LastPan[i]) {
    // Balance law: the centre keeps both sides at full level.
    auto left = static_cast<Uint8>(std::lround(255 * std::min(1.f, 1.f - pan)));
    auto right = static_cast<Uint8>(std::lround(255 * std::min(1.f, 1.f + pan)));
    Mix_SetPanning(ch, left, right);
    a.LastPan[i] = p;
  }
}

}  // namespace eng
