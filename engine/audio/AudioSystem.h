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
  int MixChannels = 128;  // sounds that can sound at once
};

// A sound's claim on a mixing channel: lower numbers matter more. When every
// channel is busy, a new sound takes the channel of the least important one
// playing (the quietest among equals) if that one matters less than it.
struct AudioPriority {
  static constexpr int Highest = 0;
  static constexpr int Default = 128;
  static constexpr int Lowest = 256;
};

// What the mixer did since it opened (or since ResetCounters).
struct AudioCounters {
  int Started = 0;  // sounds that got a channel
  int Silent = 0;   // sounds that found every channel taken by ones that matter as much or more
  int Cut = 0;      // sounds cut short to free a channel for a more important one
  int SilentAtHighest = 0;  // of Silent, those of the highest priority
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
  static AudioCounters Counters();
  static void ResetCounters();
  // Starts a clip on a free channel, or on the channel of a less important
  // sound (priority, then gain); -1 when silent or nothing can give way.
  static int StartChannel(AudioClip& clip, bool loop, uint64_t voiceId, int priority = AudioPriority::Default,
                          float gain = 1);
  static bool OwnsChannel(int channel, uint64_t voiceId);
  static void StopChannel(int channel, uint64_t voiceId);
  static void PauseChannel(int channel, uint64_t voiceId, bool paused);
  static void MixChannel(int channel, uint64_t voiceId, float gain, float pan);
  static uint64_t NextVoiceId();
};

}  // namespace eng
