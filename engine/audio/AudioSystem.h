#pragma once
// The mixer: opens the audio device on SDL2_mixer, owns the mixing channels
// and updates every playing source once per frame (after LateUpdate, from the
// render hook). With SDL_AUDIODRIVER=dummy (headless) the dummy driver mixes
// into nothing. When no device can be opened at all, the system runs silent:
// sources keep their state (playing, time, volumes) on the same clock, only
// nothing reaches a speaker.
//
// Playback time runs on the unscaled frame clock, so a fixed-step run plays
// the same way every time and the time scale does not slow sounds down.
#include <cstdint>
#include <string>

namespace eng {

class AudioClip;
class AudioSource;

struct AudioSystemOptions {
  bool NoDevice = false;  // run silent without trying to open a device
  int Frequency = 44100;
  int MixChannels = 64;   // sounds that can sound at once
};

class AudioSystem {
 public:
  // Idempotent; the first play opens the system with default options.
  static void Init(const AudioSystemOptions& options = {});
  static void Shutdown();
  static bool IsInitialised();
  static bool HasDevice();
  // "dummy", "pulseaudio", ... or "none" when silent.
  static std::string DriverName();
  static int DeviceFrequency();
  // Seconds on the playback clock.
  static double Clock();
  // Sources playing at least one sound, and all sounds playing.
  static int PlayingSourceCount();
  static int PlayingVoiceCount();
  // Per frame: ends finished sounds and applies volumes and positions.
  static void Update();

  // --- used by sources and clips ---
  static uint64_t ChunkGeneration();  // changes whenever the device closes
  static void RegisterSource(AudioSource* s);
  static void UnregisterSource(AudioSource* s);
  // Starts a clip on a free channel; -1 when silent or all channels are busy.
  static int StartChannel(AudioClip& clip, bool loop, uint64_t voiceId);
  static bool OwnsChannel(int channel, uint64_t voiceId);
  static void StopChannel(int channel, uint64_t voiceId);
  static void PauseChannel(int channel, uint64_t voiceId, bool paused);
  static void MixChannel(int channel, uint64_t voiceId, float gain, float pan);
  static uint64_t NextVoiceId();
};

}  // namespace eng
