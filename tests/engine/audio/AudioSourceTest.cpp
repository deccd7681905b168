#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "support/TestEnv.h"

using namespace eng;

namespace {

// A 0.2 s tone; frames are 1/40 s, so it lasts 8 frames.
AudioClipPtr Tone(float seconds = 0.2f) {
  // 0.2 s at 22050 Hz gives 4410 samples. The sine below peaks at 0.5 and advances 0.1 radian a
  // sample, about 351 Hz.
  std::vector<float> s(static_cast<size_t>(seconds * 22050));
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(static_cast<float>(i) * 0.1f);
  return AudioClip::FromSamples("tone", 22050, s);
}

// The listener volume is static and shared by all sources, so it is set to 1 before and after each
// test. Otherwise a test that mutes it could silence the next one.
class AudioSourceTest : public dbtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AudioListener::SetVolume(1);
  }
  void TearDown() override {
    AudioListener::SetVolume(1);
    EngineTest::TearDown();
    // Shutdown comes after the engine's own teardown and leaves the next test free to choose
    // device or silent mode in its own Init.
    AudioSystem::Shutdown();
  }
  AudioSource* NewSource(const char* name = "src") {
    return GameObject::Create(name)->AddComponent<AudioSource>();
  }
};

}  // namespace

TEST_F(AudioSourceTest, DummyDriverOpensADeviceAndSoundsReachTheMixer) {
  AudioSystem::Init();
  // The rest makes sense only with an open device, so the test stops here without one. SDL's dummy
  // driver needs no sound hardware.
  ASSERT_TRUE(AudioSystem::HasDevice());
  EXPECT_EQ(AudioSystem::DriverName(), "dummy");
  auto* s = NewSource();
  s->SetClip(Tone());
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
  // Channel -1 asks SDL_mixer for the number of playing channels over all of them.
  EXPECT_GE(Mix_Playing(-1), 1);
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(Mix_Playing(-1), 0);
}

// The same rules hold with a device and without one.
class AudioSourceModesTest : public AudioSourceTest, public testing::WithParamInterface<bool> {};

TEST_P(AudioSourceModesTest, PlayEndsOneShotsOverlapLoopsWrapPauseFreezes) {
  // The parameter means "no device", so true is the silent run.
  AudioSystem::Init({.NoDevice = GetParam()});
  EXPECT_EQ(AudioSystem::HasDevice(), !GetParam());
  auto* s = NewSource();
  auto clip = Tone();
  s->SetClip(clip);
  s->Play();
  dbtest::StepFrames(4);
  EXPECT_TRUE(s->IsPlaying());
  // 4 frames of 0.025 s are 0.1 s, half of the tone; the next 4 bring it to its end.
  EXPECT_NEAR(s->Time(), 0.1f, 1e-3f);
  dbtest::StepFrames(4);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(AudioSystem::PlayingVoiceCount(), 0);

  // One-shots overlap and end by themselves; Play replaces the own clip.
  s->PlayOneShot(clip);
  // Makes the first one-shot 2 frames older than the voices started next, so that it can end
  // alone.
  dbtest::StepFrames(2);
  s->PlayOneShot(clip);
  s->PlayOneShot(clip, 0.5f);
  s->Play();
  s->Play();
  // Three one-shots plus one voice for the source's own clip. The second Play replaces the first,
  // otherwise there would be 5.
  EXPECT_EQ(s->PlayingVoiceCount(), 4);
  EXPECT_EQ(AudioSystem::PlayingSourceCount(), 1);
  // The first one-shot is now 9 frames old and past its 8, while the other three voices are at 7.
  dbtest::StepFrames(7);
  EXPECT_EQ(s->PlayingVoiceCount(), 3);  // the first one-shot is over
  s->Stop();
  EXPECT_EQ(s->PlayingVoiceCount(), 0);

  // Looping wraps; pausing freezes the time and resumes where it stopped.
  s->Loop = true;
  s->Play();
  dbtest::StepFrames(10);
  EXPECT_TRUE(s->IsPlaying());
  // 10 frames are 0.25 s; less one full pass of 0.2 s, that leaves 0.05.
  EXPECT_NEAR(s->Time(), 0.05f, 1e-3f);
  s->Pause();
  EXPECT_FALSE(s->IsPlaying());
  dbtest::StepFrames(5);
  EXPECT_NEAR(s->Time(), 0.05f, 1e-3f);
  s->UnPause();
  dbtest::StepFrames(2);
  // The 5 paused frames do not count: 0.05 plus 2 frames of 0.025 is 0.1.
  EXPECT_NEAR(s->Time(), 0.1f, 1e-3f);

  // Deactivating the object stops it.
  s->GetGameObject()->SetActive(false);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(s->PlayingVoiceCount(), 0);
}

// Names the two runs, so a failure report says "Device" or "Silent" instead of an index.
INSTANTIATE_TEST_SUITE_P(DeviceAndSilent, AudioSourceModesTest, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Silent" : "Device"; });

// With every channel busy a new sound takes the channel of the one that
// matters least (priority, then the quieter of equals), or plays silent.
TEST_F(AudioSourceTest, BusyChannelsGoToTheSoundsThatMatterMost) {
  AudioSystem::Init({.MixChannels = 4});
  ASSERT_TRUE(AudioSystem::HasDevice());
  auto clip = Tone();
  struct Start {
    uint64_t Id;
    int Priority;
    float Gain;
  };
  const Start fill[] = {{1, 128, 1.f}, {2, 200, 1.f}, {3, 128, 0.2f}, {4, 64, 1.f}};
  int channel[9] = {};
  for (auto& f : fill) channel[f.Id] = AudioSystem::StartChannel(*clip, true, f.Id, f.Priority, f.Gain);
  for (auto& f : fill) ASSERT_TRUE(AudioSystem::OwnsChannel(channel[f.Id], f.Id));

  channel[5] = AudioSystem::StartChannel(*clip, true, 5, AudioPriority::Highest, 1.f);
  EXPECT_EQ(channel[5], channel[2]);  // the lowest priority gives way
  EXPECT_FALSE(AudioSystem::OwnsChannel(channel[2], 2));
  channel[6] = AudioSystem::StartChannel(*clip, true, 6, 128, 1.f);
  EXPECT_EQ(channel[6], channel[3]);  // then the quieter of equals
  EXPECT_EQ(AudioSystem::StartChannel(*clip, true, 7, 128, 0.1f), -1);  // nothing quieter to take
  EXPECT_EQ(AudioSystem::StartChannel(*clip, true, 8, AudioPriority::Lowest, 1.f), -1);
  for (uint64_t id : {1, 4, 5, 6}) EXPECT_TRUE(AudioSystem::OwnsChannel(channel[id], id)) << id;

  // A source's priority (or a one-shot's own) reaches the mixer.
  auto* loud = NewSource("loud");
  loud->Priority = AudioPriority::Highest;
  loud->PlayOneShot(clip);
  auto* quiet = NewSource("quiet");
  quiet->PlayOneShot(clip);
  quiet->PlayOneShot(clip, 1, AudioPriority::Highest);
  AudioCounters c = AudioSystem::Counters();
  EXPECT_EQ(c.Started, 8);
  EXPECT_EQ(c.Cut, 4);
  EXPECT_EQ(c.Silent, 3);
  EXPECT_EQ(c.SilentAtHighest, 0);
}

// A fixed-step run outpaces the device: sounds over on the playback clock
// give their channels back even though the device has not mixed them yet.
TEST_F(AudioSourceTest, SoundsOverOnTheClockFreeTheirChannels) {
  AudioSystem::Init({.MixChannels = 2});
  ASSERT_TRUE(AudioSystem::HasDevice());
  auto* s = NewSource();
  auto clip = Tone(0.2f);
  for (int round = 0; round < 3; ++round) {
    s->PlayOneShot(clip);
    s->PlayOneShot(clip);
    dbtest::StepFrames(14);  // 0.35 s: over, and past the tail
  }
  AudioCounters c = AudioSystem::Counters();
  EXPECT_EQ(c.Started, 6);
  EXPECT_EQ(c.Silent + c.Cut, 0);
  EXPECT_EQ(s->PlayingVoiceCount(), 0);
}

TEST(AudioDistanceTest, GainFallsWithDistance) {
  struct Case {
    AudioRolloffType Rolloff;
    float Distance, Expected;
  };
  // Linear falls evenly between the two distances: at 6 it is (10 - 6) / (10 - 2) = 0.5.
  // Logarithmic is the minimum over the distance: 2 / 4 = 0.5 and 2 / 8 = 0.25, and from 10 on it
  // stays at 2 / 10. A distance that is not a number must give silence, not a NaN gain.
  const Case cases[] = {
      {AudioRolloffType::Linear, 0, 1},       {AudioRolloffType::Linear, 2, 1},
      {AudioRolloffType::Linear, 6, 0.5f},    {AudioRolloffType::Linear, 10, 0},
      {AudioRolloffType::Linear, 50, 0},      {AudioRolloffType::Logarithmic, 1, 1},
      {AudioRolloffType::Logarithmic, 4, 0.5f}, {AudioRolloffType::Logarithmic, 8, 0.25f},
      {AudioRolloffType::Logarithmic, 80, 0.2f},  // held at its value at MaxDistance
      {AudioRolloffType::Linear, NAN, 0},
  };
  for (auto& c : cases) {
    // Linear: full up to 2, silent from 10. Logarithmic: min 2, max 10.
    EXPECT_NEAR(AudioSource::DistanceGain(c.Rolloff, c.Distance, 2, 10), c.Expected, 1e-5f)
        << static_cast<int>(c.Rolloff) << " at " << c.Distance;
  }
}

TEST_F(AudioSourceTest, PositionedSoundFollowsTheListenerAndTheGlobalVolume) {
  auto* ears = GameObject::Create("ears")->AddComponent<AudioListener>();
  ASSERT_EQ(AudioListener::Current(), ears);
  auto* s = NewSource();
  s->SpatialBlend = 1;
  s->Rolloff = AudioRolloffType::Linear;
  s->MinDistance = 1;
  s->MaxDistance = 11;
  s->Volume = 0.8f;
  s->GetTransform()->SetPosition({6, 0, 0});  // right of the listener, halfway out
  // The distance of 6 gives (11 - 6) / (11 - 1) = 0.5, times the volume of 0.8.
  EXPECT_NEAR(s->CurrentGain(), 0.4f, 1e-5f);
  EXPECT_NEAR(s->CurrentPan(), 1.f, 1e-5f);
  ears->GetTransform()->SetEulerAngles({0, 180, 0});  // turned around: now on the left
  EXPECT_NEAR(s->CurrentPan(), -1.f, 1e-5f);
  // With no spatial blend, distance and direction drop out and only the source's volume is left.
  s->SpatialBlend = 0;
  EXPECT_NEAR(s->CurrentGain(), 0.8f, 1e-5f);
  EXPECT_NEAR(s->CurrentPan(), 0.f, 1e-5f);

  // The listener volume mutes everything and leaves each source's own volume.
  AudioListener::SetVolume(0);
  EXPECT_EQ(s->CurrentGain(), 0.f);
  EXPECT_EQ(s->Volume, 0.8f);
  AudioListener::SetVolume(1);
  s->Mute = true;
  EXPECT_EQ(s->CurrentGain(), 0.f);

  // Without a listener positioned sounds are heard unattenuated.
  s->Mute = false;
  s->SpatialBlend = 1;
  // Destroyed immediately, because the current listener is checked without a frame in between.
  World::DestroyImmediate(ears->GetGameObject());
  EXPECT_EQ(AudioListener::Current(), nullptr);
  // With a listener at the origin the same source would give 0.4.
  EXPECT_NEAR(s->CurrentGain(), 0.8f, 1e-5f);
}

TEST_F(AudioSourceTest, TemplateFieldsLoadTheClipAndPlayOnAwake) {
  auto node = JsonParse(R"({"name": "Speaker", "components": [{"type": "AudioSource",
      "Clip": "Audios/heart", "Volume": 0.3, "Loop": true, "PlayOnAwake": true,
      "SpatialBlend": 1, "MinDistance": 2, "MaxDistance": 30, "Rolloff": "Linear"}]})");
  auto proto = ObjectBuilder::BuildPrototype(*node, "test");
  ASSERT_TRUE(proto);
  auto* go = World::Instantiate(proto->Root());
  auto* s = go->GetComponent<AudioSource>();
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->Clip());
  EXPECT_EQ(s->Clip()->Name(), "heart");
  // No frame has been stepped, so the sound must start during Instantiate itself.
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_FLOAT_EQ(s->Volume, 0.3f);
  EXPECT_EQ(s->Rolloff, AudioRolloffType::Linear);
  EXPECT_FLOAT_EQ(s->MaxDistance, 30);

  // Capturing starts before the template is built, so the error is caught whether it comes from
  // building or from instantiating.
  LogCapture log;
  auto bad = JsonParse(R"({"name": "Mute", "components": [{"type": "AudioSource", "Clip": "Audios/none"}]})");
  auto proto2 = ObjectBuilder::BuildPrototype(*bad, "test");
  auto* s2 = World::Instantiate(proto2->Root())->GetComponent<AudioSource>();
  EXPECT_FALSE(s2->Clip());
  EXPECT_TRUE(log.ContainsError("no sound at 'Audios/none'"));
  s2->Play();  // nothing to play, nothing breaks
  EXPECT_FALSE(s2->IsPlaying());
}

TEST_F(AudioSourceTest, RecordedWavFilesLoadAndBadOnesAreReported) {
  std::string dir = dbtest::TempDir("wav");
  std::filesystem::create_directories(dir + "/Audios");
  // One second of interleaved stereo: 8000 frames of two samples. The sawtooth below runs from
  // -16000 to 15200, inside the 16-bit range.
  std::vector<int16_t> pcm(8000 * 2);
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>((i % 40) * 800 - 16000);
  ASSERT_TRUE(WavFile::Write(dir + "/Audios/beep.wav", 8000, 2, pcm));
  // Begins like a WAV file but has no usable header after that, so the load has to fail while
  // reading, not on a missing file.
  std::ofstream(dir + "/Audios/broken.wav") << "RIFF nonsense";
  std::string old = Resources::Root();
  Resources::SetRoot(dir);
  LogCapture log;
  auto clip = AudioClip::Load("Audios/beep");
  auto broken = AudioClip::Load("Audios/broken");
  // Restored before the first ASSERT below, since a failing ASSERT leaves the function and later
  // tests would look for resources in the temporary folder.
  Resources::SetRoot(old);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->Frequency(), 8000);
  EXPECT_FLOAT_EQ(clip->Length(), 1.f);
  // Loading must keep each sample exactly, with no resampling or change of level.
  EXPECT_EQ(clip->Pcm(), pcm);
  EXPECT_FALSE(broken);
  EXPECT_TRUE(log.ContainsError("sound 'Audios/broken'"));
  // A recorded 8 kHz stereo clip plays through the 44.1 kHz device.
  AudioSystem::Init();
  auto* s = NewSource();
  s->SetClip(clip);
  s->Play();
  EXPECT_GE(Mix_Playing(-1), 1);
}

// A clip long enough to convert piece by piece lands on the device as the
// whole buffer converted at once would: every sample, in order, no seams.
TEST_F(AudioSourceTest, ALongClipReachesTheDeviceWholeAndUnchanged) {
  AudioSystem::Init();
  ASSERT_TRUE(AudioSystem::HasDevice());
  int freq = 0, chans = 0;
  Uint16 fmt = 0;
  ASSERT_TRUE(Mix_QuerySpec(&freq, &fmt, &chans));
  for (int rate : {freq, 22050}) {
    SCOPED_TRACE(rate);
    std::vector<float> s(static_cast<size_t>(rate) * 3 + 7);  // pieces and an odd tail
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.6f * std::sin(static_cast<float>(i) * 0.013f) + 0.1f * ((i % 7) - 3.f) / 3.f;
    AudioClipPtr clip = AudioClip::FromSamples("long", rate, s);
    Mix_Chunk* chunk = clip->Chunk();
    ASSERT_NE(chunk, nullptr);
    std::vector<int16_t> mono(s.size());
    for (size_t i = 0; i < s.size(); ++i) mono[i] = static_cast<int16_t>(std::lrint(std::clamp(s[i], -1.f, 1.f) * 32767.f));
    SDL_AudioCVT cvt;
    ASSERT_GE(SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, rate, fmt, static_cast<Uint8>(chans), freq), 0);
    std::vector<uint8_t> whole(mono.size() * 2 * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(whole.data(), mono.data(), mono.size() * 2);
    cvt.buf = whole.data();
    cvt.len = static_cast<int>(mono.size() * 2);
    ASSERT_EQ(SDL_ConvertAudio(&cvt), 0);
    ASSERT_EQ(chunk->alen, static_cast<Uint32>(cvt.len_cvt));
    EXPECT_EQ(std::memcmp(chunk->abuf, whole.data(), chunk->alen), 0);
  }
}
